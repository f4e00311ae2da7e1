#pragma once
// "AYARLAR": the institution code (of data set 1, one code for the whole
// installation) and the header and signature lines of the printed documents
// (options record of the current data set).

#include "BaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TOptionForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TOptionForm(QWidget* parent = nullptr);

    QLineEdit* edtKurumKodu;
    QLineEdit* edtOkuladi1;
    QLineEdit* edtOkuladi2;
    QLineEdit* edtOkuladi3;
    QLineEdit* edtUnvan1;
    QLineEdit* edtUnvan2;
    QLineEdit* edtUnvan21;
    QLineEdit* edtUnvan22;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    void LoadOptionsToForm();
    void StoreOptionsFromForm();
    void UpdateOptionOkButton();
    void OkBtnClick();
    void CancelBtnClick();

protected:
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
};

extern TOptionForm* OptionForm;
