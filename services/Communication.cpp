#include "Communication.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "MakerInfo.h"

TfrmCommunication* frmCommunication = nullptr;

namespace {

constexpr int Width = 598;
constexpr int Height = 499;

} // namespace

TfrmCommunication::TfrmCommunication(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCommunication"));
    setWindowTitle(QStringLiteral("İletişim"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Width, Height);
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, Width, Height);
    Shape1->setFrameShape(QFrame::Box);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, Width, Height);
    Image1->setPixmap(ContactPicture(Width, Height));
}

void TfrmCommunication::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QWidget* opener = QApplication::activeWindow();
    if (opener != nullptr && opener != this) move(opener->geometry().center() - rect().center());
}

QPixmap TfrmCommunication::ContactPicture(int width, int height)
{
    QPixmap pix(width, height);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    sky.setColorAt(1, QColor(0x2E, 0x75, 0xB6));
    p.fillRect(pix.rect(), sky);

    const QRect card(40, 110, width - 80, height - 170);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(card, 14, 14);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 28, width, 50), Qt::AlignCenter, QString::fromUtf8(maker::CompanyName));
    QFont sub = title;
    sub.setPixelSize(16);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(QRect(0, 74, width, 24), Qt::AlignCenter, QStringLiteral("Okullar için sınav ve kayıt yazılımları"));

    struct Row {
        const char* label;
        const char* text;
    };
    const Row rows[] = {
        {"Adres", maker::Address},
        {"Telefon", maker::Phone},
        {"E-posta", maker::Mail},
        {"Web", maker::Site},
    };
    QFont label = sub;
    label.setPixelSize(17);
    label.setBold(true);
    QFont value = label;
    value.setBold(false);
    int y = card.top() + 30;
    for (const Row& r : rows) {
        const QString text = QString::fromUtf8(r.text);
        const int lines = static_cast<int>(text.count('\n')) + 1;
        p.setPen(QColor(0x1F, 0x4E, 0x79));
        p.setFont(label);
        p.drawText(QRect(card.left() + 30, y, 110, 28), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(r.label));
        p.setPen(QColor(0x20, 0x20, 0x20));
        p.setFont(value);
        p.drawText(QRect(card.left() + 140, y, card.width() - 170, 28 * lines), Qt::AlignLeft | Qt::AlignTop, text);
        y += 28 * lines + 22;
    }
    p.setPen(QColor(0x60, 0x60, 0x60));
    QFont note = value;
    note.setPixelSize(14);
    p.setFont(note);
    p.drawText(QRect(card.left() + 20, card.bottom() - 56, card.width() - 40, 44), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Hafta içi 09:00 - 18:00 arası hizmetinizdeyiz."));
    return pix;
}
