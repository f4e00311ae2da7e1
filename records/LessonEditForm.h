#pragma once
// "DERSLER - DÜZELT": name and short name of one lesson.

#include "RecordEditForm.h"

class TLessonEditForm : public TRecordEditForm {
    Q_OBJECT
public:
    explicit TLessonEditForm(QWidget* parent = nullptr);
};
