#include "StudentEditForm.h"

#include "StudentKind.h"

TStudentEditForm::TStudentEditForm(QWidget* parent) : TRecordEditForm(std::make_unique<TStudentKind>(), parent) {}
