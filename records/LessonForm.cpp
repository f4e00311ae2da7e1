#include "LessonForm.h"

#include "LessonEditForm.h"
#include "LessonKind.h"

TLessonForm::TLessonForm(QWidget* parent) : TRecordForm(std::make_unique<TLessonKind>(), parent)
{
    LessonEditForm = new TLessonEditForm(this);
    SetEditForm(LessonEditForm);
}
