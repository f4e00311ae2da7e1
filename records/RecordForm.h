#pragma once
// The list dialog common to every kind of school record: a grid of all records
// of the kind's global list, the entry fields of a new record, "Kaydet",
// "Düzelt", "Sil", "Kapat", the arrows that move a record up or down, the
// import button, the record count and a status bar with the key legend.
//
//   F4 anywhere saves, F7 deletes (each only while its button is enabled);
//   Enter in the grid (and a double-click, where the kind allows) opens the
//   edit dialog; a letter typed in the grid opens the incremental search where
//   the kind has one. Deleting asks "Bu kayıt silinecek !" first. Closing saves
//   every data file where the kind says so.
//
// Configuring a new kind: see RecordKind.h. A kind's list dialog derives from
// this class, passes its kind and edit dialog, and adds its own widgets into
// ExtraArea() (beside the entry fields) or ButtonArea(); the virtual hooks
// below let it add to activation, selection, double-click and keys.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "BaseForm.h"
#include "QuietRows.h"
#include "RecordKind.h"
#include "ViewObj.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;
class QBoxLayout;
class QVBoxLayout;
class TRecordEditForm;

class TRecordForm : public TBaseForm {
    Q_OBJECT
public:
    // editForm is a child of this form (created by the derived form); may be null.
    TRecordForm(std::unique_ptr<TRecordKind> kind, QWidget* parent = nullptr);
    ~TRecordForm() override;

    // Widgets, named as the kind's spec says.
    QTableView* Grid = nullptr;
    std::vector<QWidget*> Fields; // QLineEdit or QComboBox, in the order of the kind's fields
    QPushButton* SaveBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* DelBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QToolButton* UpBtn = nullptr;
    QToolButton* DownBtn = nullptr;
    QPushButton* DataBtn = nullptr; // null when the kind has no import
    QLabel* CountLabel = nullptr;   // null when the kind shows no count
    QLineEdit* SearchEd = nullptr;  // null when the kind has no search
    QStatusBar* StatusBar1 = nullptr;

    TRecordKind& Kind() { return *kind_; }
    TViewObj& View() { return view_; }
    TRecordEditForm* EditForm() const { return editForm_; }

    // Number of the record in the selected row; 0 for an empty list.
    int CurrentNo() const { return currentNo_; }
    QLineEdit* Edit(int i) const;
    QComboBox* Combo(int i) const;

    // The import button acts once an import has been given to it; until then it is disabled.
    void SetDataAction(std::function<void()> action);

    // The list dialog's operations, as its buttons and keys run them.
    void InitView();
    void FillList();
    bool CheckButtons();
    void SaveBtnClick();
    void EditBtnClick();
    void DelBtnClick();
    void MoveUp();
    void MoveDown();
    void SelectByNo(int no);
    // The grid's selected row became row (1-based): the current number follows it.
    void SelectRow(int row);
    // Selects the grid row and runs SelectRow once.
    void GoToRow(int row);

protected:
    void SetEditForm(TRecordEditForm* form) { editForm_ = form; }
    // Beside the entry fields, below the buttons: the kind's own widgets.
    QVBoxLayout* ExtraArea() const { return extraArea_; }
    // The import and close buttons (a column in a narrow dialog); Kapat is the last.
    QBoxLayout* ButtonArea() const { return buttonArea_; }

    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    int FormClose(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Hooks.
    virtual void GridClick();       // the selection changed; the current number is set already
    virtual void GridDoubleClick(); // default: the edit dialog, where the kind allows
    virtual void BeforeEdit() {}    // the edit dialog is about to be shown
    virtual void AfterActivate() {} // end of the activation
    virtual void DataBtnClick();    // default: the import, then the list refreshed

    void RunDataAction();
    // The lists and boxes rebuilt after an import, the selection kept where it was.
    void RefreshAfterImport();

    FieldTexts Texts() const;

private:
    void BuildUi();
    void UpdateCount();
    void ShowSearch(const QString& first);
    void SearchChanged(const QString& text);
    void Move(int step);
    void PlaceSearch();

    std::unique_ptr<TRecordKind> kind_;
    TViewObj view_;
    TRecordEditForm* editForm_ = nullptr;
    int currentNo_ = 0;
    TQuietRows rows_;
    QVBoxLayout* extraArea_ = nullptr;
    QBoxLayout* buttonArea_ = nullptr;
    std::function<void()> dataAction_;
};
