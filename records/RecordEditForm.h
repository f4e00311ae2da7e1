#pragma once
// The edit dialog of one record, common to every record kind: the kind's edit
// fields, "Tamam" and "İptal". The caller writes the record's number into
// EditNo and shows the form with ShowModal(); it answers 1 when the record was
// stored, 2 when cancelled. Enter is OK (when enabled), Esc is Cancel.
//
// A kind's own edit dialog derives from this and passes its kind (see RecordKind.h).

#include <QString>

#include <memory>
#include <vector>

#include "BaseForm.h"
#include "RecordKind.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TRecordEditForm : public TBaseForm {
    Q_OBJECT
public:
    TRecordEditForm(std::unique_ptr<TRecordKind> kind, QWidget* parent = nullptr);
    ~TRecordEditForm() override;

    // Number of the record being edited; set by the caller before showing.
    int EditNo = 0;

    // The entry widgets in the order of the kind's edit fields (QLineEdit or QComboBox).
    std::vector<QWidget*> Fields;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    TRecordKind& Kind() { return *kind_; }
    QLineEdit* Edit(int i) const;
    QComboBox* Combo(int i) const;

    void LoadRecord();
    void CheckOk();
    // Writes the fields back; false (with the clash message) when refused.
    bool StoreRecord();
    void OkBtnClick();
    void CancelBtnClick();

protected:
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    FieldTexts Texts() const;

private:
    std::unique_ptr<TRecordKind> kind_;
    QLineEdit* sexEdit_ = nullptr; // the field that takes only "E" or "K", if the kind has one
};
