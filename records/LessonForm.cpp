/*
 * The generic record list for lessons, using a child lesson edit dialog as its editor.
 */
#include "LessonForm.h"

#include "LessonEditForm.h"
#include "LessonKind.h"

TLessonForm* LessonForm = nullptr;

TLessonForm::TLessonForm(QWidget* parent) : TRecordForm(std::make_unique<TLessonKind>(), parent)
{
    LessonEditForm = new TLessonEditForm(this);
    SetEditForm(LessonEditForm);
}
