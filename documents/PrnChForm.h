#pragma once
// "YAZDIR": which items of the print preview to print. It opens with no option
// chosen; "Tamam" without one asks for one and the dialog stays. The last
// choice stays for the next showing.

#include "BaseForm.h"

class QButtonGroup;
class QGroupBox;
class QKeyEvent;
class QPushButton;

class TPrnChForm : public TBaseForm {
    Q_OBJECT

public:
    explicit TPrnChForm(QWidget* parent = nullptr);

    QGroupBox* RadioGroup1; // "Seçim", "Seçim'den itibaren", "Tümü"
    QButtonGroup* Options;
    QPushButton* OkBtn;     // "Tamam"
    QPushButton* CancelBtn; // "İptal"

    // The chosen option (PrintRange), -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    void OkBtnClick();
    void CancelBtnClick();

protected:
    bool FormKeyDown(QKeyEvent& event) override;
};

extern TPrnChForm* PrnChForm;
