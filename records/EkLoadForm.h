#pragma once
// "EK SINAV VERİSİ AL": reads the school's make-up exam report (one student,
// his class and one lesson per row) and creates what is missing: lessons,
// levels, classes, students and the lesson assignments. The exam rooms of data
// set 01 are added afterwards, those whose name the data set lacks, under free
// numbers. While the report is read OK and Cancel are disabled and a close
// request is ignored.

#include <string>

#include "BaseForm.h"

class QLineEdit;
class QPushButton;

class TEkLoadForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TEkLoadForm(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // the report's path

    // Rows of the report read.
    static constexpr int FirstRow = 3;
    static constexpr int LastRow = 6000;

    // The class text ("9. Sınıf / A Şubesi") split into level "9" and class "9/A".
    // A text without a dot takes its first three characters as the level, one
    // without a slash the third character as the branch; an empty text gives none.
    static int FirstDotLength(const std::string& text);
    static int SlashCharPos(const std::string& text);
    static std::string LevelNameFromReport(const std::string& text);
    static std::string ClassNameFromReport(const std::string& text);

    void ImportMakeupExamExcel(const std::string& path);
    // Adds the rooms of data set 01 whose names are missing here.
    static void LoadDefaultRooms();

    void OkBtnClick();
    void CancelBtnClick();
    void OptionBtnClick();
    bool Running() const { return running_; }

    void done(int result) override;

private:
    QPushButton* OptionBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    bool running_ = false;
};

// Created once at start (AppForms).
extern TEkLoadForm* EkLoadForm;
