#pragma once
// "İletişim": the maker's contact card, shown and closed by the user.

#include <QDialog>

class QLabel;
class QFrame;

class TfrmCommunication : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCommunication(QWidget* parent = nullptr);

    QFrame* Shape1;
    QLabel* Image1;

    // The contact picture, drawn at the form's size.
    static QPixmap ContactPicture(int width, int height);

protected:
    // Centred on the window that opened it.
    void showEvent(QShowEvent* event) override;
};

extern TfrmCommunication* frmCommunication;
