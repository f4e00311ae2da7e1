/*
 * The generic record edit dialog, made specific to lessons by a TLessonKind.
 */
#include "LessonEditForm.h"

#include "LessonKind.h"

TLessonEditForm::TLessonEditForm(QWidget* parent) : TRecordEditForm(std::make_unique<TLessonKind>(), parent) {}
