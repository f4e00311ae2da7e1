#pragma once
// The maker's promotional window: one of eight pictures, chosen by the text in
// `reklam` ("1" to "8"; any other text shows none). No command opens it.

#include <QString>

#include <array>

#include "BaseForm.h"

class QLabel;
class QPushButton;

class TReclamForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TReclamForm(QWidget* parent = nullptr);

    std::array<QLabel*, 8> Images{}; // Image1 .. Image8
    QLabel* Label1;
    QPushButton* CloseBtn;
    QString reklam;

    static QPixmap Picture(int number);

protected:
    void FormActivate() override;
};

extern TReclamForm* ReclamForm;
