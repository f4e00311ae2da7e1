#pragma once
// "YEDEKLEME VE YEDEKTEN GERİ ALMA": writes the data archive of the current
// data set to a file of the user's choice, restores the data set from such a
// file (after keeping a copy of the current files), and deletes such files.
// Answers 1 when a restore took place, else 2.

#include <string>

#include "BaseForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

class TBackupForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TBackupForm(QWidget* parent = nullptr);

    QComboBox* DriveComboBox1;
    QListWidget* DirectoryListBox1;
    QListWidget* FileListBox1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QToolButton* btnSave;
    QToolButton* btnUndo;
    QToolButton* btnDel;
    QToolButton* btnClose;

    // The folder whose archives are listed and into which new ones go; ends with '/'.
    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& folder);
    // The selected archive's full path; empty when none.
    std::string SelectedFile() const;

    void btnSaveClick();
    void btnUndoClick();
    void btnDelClick();
    void UpdateBackupButtons();
    void RefreshFiles();

protected:
    void FormActivate() override;
    int FormClose(int result) override;

private:
    void FillDirectories();
    std::string directory_;
    int FModalResult = 2;
};

extern TBackupForm* BackupForm;
