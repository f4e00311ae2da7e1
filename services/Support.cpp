#include "Support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <exception>

#include "BusyCursor.h"
#include "DataTypes.h"
#include "DialogSeam.h"
#include "ErrorText.h"
#include "Functions.h"
#include "LogWriter.h"
#include "SlotGuard.h"
#include "SupportSettings.h"
#include "WarningForm.h"
#include "WinColor.h"

TfrmSupport* frmSupport = nullptr;

namespace {

constexpr int FieldLength = 30;
// The button is enabled again this long before the stored moment (59 minutes after a request).
constexpr int EarlySeconds = 60;

QLabel* MakeLabel(const QString& text, QWidget* parent, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

QLineEdit* MakeEdit(const char* name, QWidget* parent, const QRect& r)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(FieldLength);
    e->setGeometry(r);
    return e;
}

// The service took the request: its status line said so, whatever followed it.
bool RequestAccepted(const TMyRestResponse& response)
{
    return response.StatusCode >= 200 && response.StatusCode < 300;
}

// What follows "Hata: ": the service's status code in Turkish (its reason phrase is
// English and goes to the log only), or why no answer came.
QString FailureText(const TMyRestResponse& response)
{
    if (response.StatusCode != 0) return QStringLiteral("Sunucu hata bildirdi (%1).").arg(response.StatusCode);
    return QString::fromStdString(response.ErrorText);
}

QString DefaultProgramName()
{
    QString name = QString::fromStdString(ExeFileName()).toUpper();
    if (name.endsWith(QStringLiteral(".EXE"))) name.chop(4);
    return name;
}

} // namespace

TfrmSupport::TfrmSupport(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSupport"));
    setWindowTitle(QStringLiteral("Destek talebi oluştur."));
    SetClientSize(541, 331);
    FillSilver();
    ProgramName = DefaultProgramName();

    MakeLabel(QStringLiteral("Kurum Kodu"), this, QRect(8, 12, 100, 20));
    edtKurumKodu = MakeEdit("edtKurumKodu", this, QRect(110, 10, 200, 24));
    edtKurumKodu->setEnabled(false);
    QPalette sp = edtKurumKodu->palette();
    sp.setColor(QPalette::Base, WinColor(clSilver));
    edtKurumKodu->setPalette(sp);
    MakeLabel(QStringLiteral("Adı Soyadı"), this, QRect(8, 42, 100, 20));
    edtYetkili = MakeEdit("edtYetkili", this, QRect(110, 40, 200, 24));
    MakeLabel(QStringLiteral("Telefon"), this, QRect(8, 72, 100, 20));
    edtTelefon = MakeEdit("edtTelefon", this, QRect(110, 70, 200, 24));

    rcHint = new QTextEdit(this);
    rcHint->setObjectName(QStringLiteral("rcHint"));
    rcHint->setGeometry(324, 8, 209, 90);
    rcHint->setReadOnly(true);
    rcHint->setFrameShape(QFrame::NoFrame);
    rcHint->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rcHint->viewport()->setAutoFillBackground(false);
    rcHint->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: #000080; }"));
    rcHint->setPlainText(QStringLiteral("Adınızı, telefonunuzu ve ihtiyacınız olan desteği kısaca açıklayıp "
                                        "gönderdiğinizde en kısa sürede size dönüş sağlayacağız."));
    rcHint->setFocusPolicy(Qt::NoFocus);

    MakeLabel(QStringLiteral("Talep Açıklaması"), this, QRect(8, 102, 200, 18));
    rcDesc = new QTextEdit(this);
    rcDesc->setObjectName(QStringLiteral("rcDesc"));
    rcDesc->setGeometry(8, 120, 525, 173);
    rcDesc->setAcceptRichText(false);
    rcDesc->setTabChangesFocus(true);

    OkBtn = new QPushButton(QStringLiteral("Gönder"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setGeometry(16, 297, 100, 31);
    OkBtn->setAutoDefault(false);
    CancelBtn = new QPushButton(QStringLiteral("İptal"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(425, 297, 100, 31);
    CancelBtn->setAutoDefault(false);
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TfrmSupport::FormActivate()
{
    TBusyCursor busy;
    QApplication::processEvents();
    const QDateTime now = Now();
    // The hold stored in the settings file, or the one of this run when it could not be stored.
    QDateTime until = TSupportSettings(IniPath).ExpireDate(now);
    if (heldUntil_.isValid() && heldUntil_ > until) until = heldUntil_;
    bTalebiGonder = now.addSecs(EarlySeconds) > until;
    const ProgType* first = ProgList.ByNo(1);
    edtKurumKodu->setText(first != nullptr ? QString::fromStdString(first->Kurum_Kodu.Get()) : QString());
    OkBtn->setEnabled(bTalebiGonder);
    OkBtn->setToolTip(bTalebiGonder ? QString()
                                    : QStringLiteral("Bir talep gönderildikten sonra yeni talep ancak bir saat sonra "
                                                     "gönderilebilir."));
    edtYetkili->setFocus();
}

QString TfrmSupport::Description() const
{
    QString text = ProgramName + QStringLiteral(":\r\n");
    const QString typed = rcDesc->toPlainText();
    if (typed.isEmpty()) return text;
    for (const QString& line : typed.split('\n')) text += line + QStringLiteral("\r\n");
    return text;
}

void TfrmSupport::OkBtnClick()
{
    if (!bTalebiGonder) return;
    const TSupportSettings settings(IniPath);
    const std::string body = SupportRequestBody(edtYetkili->text().toStdString(), edtTelefon->text().toStdString(),
                                                edtKurumKodu->text().toStdString(), Description().toStdString());
    const QString url = settings.ServiceUrl();
    if (!url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        // Names and telephone numbers never go out in clear text.
        ShowWarning(
            QStringLiteral("Destek servisinin adresi (%1) https:// ile başlamalıdır; talep gönderilmedi.").arg(url));
        return;
    }
    TSupportEndpoint endpoint = Transfer;
    endpoint.BaseUrl = url.toStdString();
    endpoint.CaFile = CaFile.toStdString();
    TMyRestResponse response;
    {
        TBusyCursor busy;
        PostBodyValRestApi(endpoint, body, response);
    }
    if (RequestAccepted(response)) {
        // Held back from here on, also when the settings file cannot take the moment.
        bTalebiGonder = false;
        OkBtn->setEnabled(false);
        heldUntil_ = Now().addSecs(TSupportSettings::HoldSeconds);
        try {
            settings.SetExpireDate(heldUntil_);
        } catch (const std::exception& e) {
            WriteLog("TfrmSupport", "OkBtnClick", LibraryErrorText(e));
        }
        ShowWarning("Talep başarılı bir şekilde gönderildi.");
        SetModalResult(mrOk);
        return;
    }
    ShowWarning(QStringLiteral("Talep gönderilemedi! Hata: ") + FailureText(response));
}
