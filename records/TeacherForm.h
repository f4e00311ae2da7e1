#pragma once
// "ÖĞRETMENLER": the teacher list. Its grid's pop-up menu fills an empty list
// from the old-format teacher file of the data folder.

#include "RecordForm.h"

class QAction;
class QMenu;
class TTeacherEditForm;

class TTeacherForm : public TRecordForm {
    Q_OBJECT
public:
    explicit TTeacherForm(QWidget* parent = nullptr);

    TTeacherEditForm* TeacherEditForm = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* CorvantistenretmenleriAl1 = nullptr; // "Corvantis'ten Öğretmenleri Al"

    int TeacherNo() const { return CurrentNo(); }
    // Reads "teacher.plr" into the teacher list while it is empty, after asking.
    void ReadOldTeachersClick();

protected:
    bool FormKeyDown(QKeyEvent& event) override;
};

// Created once at start (AppForms).
extern TTeacherForm* TeacherForm;
