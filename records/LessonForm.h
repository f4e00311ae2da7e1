#pragma once
// "DERSLER": the lesson list with its entry fields, search and edit dialog.

#include "RecordForm.h"

class TLessonEditForm;

class TLessonForm : public TRecordForm {
    Q_OBJECT
public:
    explicit TLessonForm(QWidget* parent = nullptr);

    TLessonEditForm* LessonEditForm = nullptr;
    int LessonNo() const { return CurrentNo(); }
};

// Created once at start (AppForms).
extern TLessonForm* LessonForm;
