#pragma once
// "EXCEL'DEN VERİ AL": gives each class the workbook of its student list and
// starts the import. Double-clicking the files one after another, from the
// first class on, gives them to consecutive classes; a file that a class
// already has, or a class that already has a file, takes no other.

#include <string>

#include "BaseForm.h"
#include "ViewObj.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class TDataReportForm;
class TExcOptForm;

class TDataLoadForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TDataLoadForm(QWidget* parent = nullptr);

    TExcOptForm* ExcOptForm = nullptr;
    TDataReportForm* DataReportForm = nullptr;

    int ClssNo = 0;                      // the selected class
    QLineEdit* Edit1 = nullptr;          // the folder shown
    QListWidget* FileListBox1 = nullptr; // its workbooks

    void RefreshAssignments();
    static std::string FolderOfPath(const std::string& path);
    bool FileAssigned() const;
    // The workbooks of the folder, sorted by name.
    void ShowFolder(const std::string& folder);
    std::string SelectedFile() const;

    void ClssGridClick();
    void FindBtnClick();
    void FileDoubleClick();
    void ClssGridDoubleClick();
    void DelBtnClick();
    void DelAllBtnClick();
    void OptionsBtnClick();
    void ImportBtnClick();

protected:
    void FormActivate() override;

private:
    // Gives the selected file to the selected class, when both are free.
    bool Assign();

    TViewObj cl_obj;
    QTableView* ClssGrid = nullptr;
    QPushButton* Label1 = nullptr;
    QPushButton* OptionBtn = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* DelBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    std::string folder_;
};

// Created once at start (AppForms).
extern TDataLoadForm* DataLoadForm;
