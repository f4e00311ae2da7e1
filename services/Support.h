#pragma once
// "Destek talebi oluştur.": the school's support request to the maker's web
// service (SupportRequest.h). After a request that the service accepts (any 2xx
// status), no new one can be sent for the next 59 minutes, also after a restart
// (the moment is kept in the settings file). What was typed stays between openings.

#include <QDateTime>
#include <QString>

#include <functional>

#include "BaseForm.h"
#include "SupportRequest.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class TfrmSupport : public TBaseForm {
    Q_OBJECT
public:
    explicit TfrmSupport(QWidget* parent = nullptr);

    QLineEdit* edtKurumKodu;
    QLineEdit* edtYetkili;
    QLineEdit* edtTelefon;
    QTextEdit* rcDesc;
    QTextEdit* rcHint;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    // The clock; the machine's by default.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    // Certificates to trust instead of the system's store (tests); empty: the store.
    QString CaFile;
    // The limits of the transfer (time, answer size); tests make them smaller.
    TSupportEndpoint Transfer;
    // The settings file; empty: the one beside the executable.
    QString IniPath;
    // The first line of the description: the executable's name in upper case.
    QString ProgramName;

    // Sending is allowed now (evaluated on each showing).
    bool TalebiGonder() const { return bTalebiGonder; }
    // The description as sent: the program's name and ":", then every line of the text, each ending CR LF.
    QString Description() const;

    void OkBtnClick();

protected:
    void FormActivate() override;

private:
    bool bTalebiGonder = true;
    QDateTime heldUntil_; // the hold of a request sent in this run
};

extern TfrmSupport* frmSupport;
