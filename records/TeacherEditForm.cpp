#include "TeacherEditForm.h"

#include "TeacherKind.h"

TTeacherEditForm::TTeacherEditForm(QWidget* parent) : TRecordEditForm(std::make_unique<TTeacherKind>(), parent) {}
