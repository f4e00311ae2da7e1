#include "VersionForm.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogSeam.h"
#include "MakerInfo.h"
#include "SlotGuard.h"

TVersionForm* VersionForm = nullptr;

namespace {

QLabel* Line(const QString& text, QWidget* parent, QVBoxLayout* column)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    column->addWidget(l);
    return l;
}

QLabel* Link(const QString& text, const char* name, QWidget* parent, QVBoxLayout* column)
{
    QLabel* l = Line(text, parent, column);
    l->setObjectName(QString::fromLatin1(name));
    l->setCursor(Qt::PointingHandCursor);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 160));
    l->setPalette(p);
    QFont f = l->font();
    f.setUnderline(true);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TVersionForm::TVersionForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("VersionForm"));
    setWindowTitle(QStringLiteral("GÜNCELLEME"));
    SetClientSize(347, 288);
    FillSilver();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(4);
    Line(QStringLiteral("Şu anda"), this, column);
    Label2 = Link(QString::fromUtf8(maker::Site), "Label2", this, column);
    Line(QStringLiteral("adresinde bu programın yeni bir güncellemesi var."), this, column);
    Line(QStringLiteral("Güncelleme yapmak için programdan çıkın ve site adresinden tekrar programı yükleyin. "
                        "Ya da aşağıdaki linki tıklayın."),
         this, column);
    Line(QStringLiteral("Güncelleme yaptığınızda verileriniz aynen korunur."), this, column);
    column->addSpacing(6);
    lblDownload = Link(QStringLiteral("Programı indirmek için tıklayın"), "lblDownload", this, column);
    column->addSpacing(6);
    Line(QStringLiteral("Programı yalnızca %1 adresinden indiriniz.").arg(QString::fromUtf8(maker::Site)), this,
         column);
    column->addStretch(1);
    CloseBtn = new QPushButton(QStringLiteral("Kapat"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setFixedWidth(100);
    column->addWidget(CloseBtn, 0, Qt::AlignHCenter);
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    for (QLabel* l : {Label2, lblDownload}) l->installEventFilter(this);
}

void TVersionForm::Label2Click()
{
    OpenWithShell(QString::fromUtf8(maker::DownloadPage));
    SetModalResult(mrCancel);
    // The main window's closing saves all data and writes the day's archive.
    if (QuitProgram)
        QuitProgram();
    else
        QApplication::closeAllWindows();
}

bool TVersionForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Label2 || watched == lblDownload) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Guarded(this, [this] { Label2Click(); });
        return true;
    }
    return TBaseForm::eventFilter(watched, event);
}
