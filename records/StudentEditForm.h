#pragma once
// "ÖĞRENCİLER - DÜZELT": school number, name, class and sex of one student.
// The sex field takes only "E" or "K".

#include "RecordEditForm.h"

class TStudentEditForm : public TRecordEditForm {
    Q_OBJECT
public:
    explicit TStudentEditForm(QWidget* parent = nullptr);
};
