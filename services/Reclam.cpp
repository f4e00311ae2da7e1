#include "Reclam.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

#include "DialogSeam.h"
#include "MakerInfo.h"
#include "SlotGuard.h"

TReclamForm* ReclamForm = nullptr;

namespace {

constexpr int PictureWidth = 301;
constexpr int PictureHeight = 211;

struct Promotion {
    const char* title;
    const char* text;
    QRgb color;
};

constexpr Promotion Promotions[8] = {
    {"Pelorin", "Ortak sınav planlama ve\notomatik oturma düzeni", 0x1F4E79},
    {"Corvantis", "Ders programı hazırlama", 0x375623},
    {"Nöbet Çizelgesi", "Öğretmen nöbetleri\nkolayca planlanır", 0x7F6000},
    {"Karne Takip", "Not ve devamsızlık takibi", 0x843C0C},
    {"Kütüphane", "Okul kütüphanesi kayıtları", 0x3A3838},
    {"Veli Bilgilendirme", "Sınav sonuçları velilere\nanında ulaşır", 0x203864},
    {"Bulut Yedekleme", "Verileriniz güvende", 0x0E6B6B},
    {"Eğitim ve Destek", "Kurulum ve kullanım eğitimi", 0x6B0E4A},
};

} // namespace

QPixmap TReclamForm::Picture(int number)
{
    const Promotion& pr = Promotions[static_cast<std::size_t>(std::clamp(number, 1, 8) - 1)];
    QPixmap pix(PictureWidth, PictureHeight);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor base = QColor::fromRgb(pr.color);
    QLinearGradient g(0, 0, PictureWidth, PictureHeight);
    g.setColorAt(0, base.lighter(140));
    g.setColorAt(1, base);
    p.fillRect(pix.rect(), g);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(10, 30, PictureWidth - 20, 50), Qt::AlignCenter, QString::fromUtf8(pr.title));
    QFont text = title;
    text.setPixelSize(15);
    text.setBold(false);
    p.setFont(text);
    p.drawText(QRect(10, 90, PictureWidth - 20, 70), Qt::AlignCenter, QString::fromUtf8(pr.text));
    text.setPixelSize(12);
    p.setFont(text);
    p.drawText(QRect(10, PictureHeight - 30, PictureWidth - 20, 20), Qt::AlignCenter, QString::fromUtf8(maker::Site));
    return pix;
}

TReclamForm::TReclamForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("ReclamForm"));
    setWindowTitle(QString::fromUtf8(maker::CompanyName));
    SetClientSize(306, 285);
    FillSilver();
    for (int i = 0; i < 8; ++i) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setGeometry(2, 2, PictureWidth, PictureHeight);
        image->setCursor(Qt::PointingHandCursor);
        image->setPixmap(Picture(i + 1));
        image->hide();
        Images[static_cast<std::size_t>(i)] = image;
    }
    Label1 = new QLabel(QStringLiteral("Ayrıntılı bilgi için resmin üzerine tıklayınız."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(4, 218, 298, 20);
    Label1->setAlignment(Qt::AlignCenter);
    CloseBtn = new QPushButton(QStringLiteral("Kapat"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(103, 246, 100, 30);
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TReclamForm::FormActivate()
{
    for (int i = 0; i < 8; ++i) Images[static_cast<std::size_t>(i)]->setVisible(reklam == QString::number(i + 1));
}
