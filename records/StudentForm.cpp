#include "StudentForm.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "DialogSeam.h"
#include "IOFiles.h"
#include "PhotoLoader.h"
#include "QueryObj.h"
#include "StudentEditForm.h"
#include "StudentKind.h"
#include "SlotGuard.h"
#include "StoredPath.h"

namespace {

constexpr int PhotoWidth = 150;
constexpr int PhotoHeight = 180;

} // namespace

TStudentForm* StudentForm = nullptr;

TStudentForm::TStudentForm(QWidget* parent) : TRecordForm(std::make_unique<TStudentKind>(), parent)
{
    StudentEditForm = new TStudentEditForm(this);
    SetEditForm(StudentEditForm);

    Label4 = new QLabel(QStringLiteral("Fotoğraf"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->setToolTip(QStringLiteral("Öğrencinin fotoğrafını seçmek için tıklayın"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(PhotoWidth, PhotoHeight);
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    Image1->setToolTip(QStringLiteral("Fotoğraf seçmek için çift tıklayın"));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(QPixmap::fromImage(DefaultPicture(PhotoWidth, PhotoHeight)));
    Image2->hide();
    Image1->setPixmap(Image2->pixmap());
    ExtraArea()->addSpacing(6);
    ExtraArea()->addWidget(Label4);
    ExtraArea()->addWidget(Image1);

    for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Image2), static_cast<QWidget*>(Label4)})
        w->installEventFilter(this);
    if (QWidget* label1 = findChild<QWidget*>(QStringLiteral("Label1"))) label1->installEventFilter(this);
}

QImage TStudentForm::DefaultPicture(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(0xE4, 0xE4, 0xE4));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9A, 0x9A, 0x9A));
    const double w = width, h = height;
    p.drawEllipse(QPointF(w / 2, h * 0.36), w * 0.19, w * 0.19 * 1.15);
    QPainterPath body;
    body.moveTo(w * 0.12, h);
    body.cubicTo(w * 0.12, h * 0.66, w * 0.30, h * 0.60, w / 2, h * 0.60);
    body.cubicTo(w * 0.70, h * 0.60, w * 0.88, h * 0.66, w * 0.88, h);
    body.closeSubpath();
    p.drawPath(body);
    return img;
}

void TStudentForm::ShowPhoto()
{
    const StudentType* s = StudentList.ByNo(CurrentNo());
    if (s == nullptr) return; // no student: the picture stays as it was
    const QImage img = TPhotoLoader::Load(s->photo.Get(), std::max(PhotoWidth, PhotoHeight));
    showingDefault_ = img.isNull();
    Image1->setPixmap(showingDefault_ ? Image2->pixmap() : QPixmap::fromImage(img));
}

void TStudentForm::GridClick() { ShowPhoto(); }

void TStudentForm::GridDoubleClick()
{
    // The class of the selected student: its number, then its name.
    ShowClassMessages();
}

void TStudentForm::DataBtnClick()
{
    // The workbook import reads the classes' files: it needs a class, and the data written first.
    if (!ClssList.Empty()) {
        IO.SaveAll();
        RunDataAction();
    }
    RefreshAfterImport();
}

void TStudentForm::ShowClassMessages()
{
    const StudentType* s = StudentList.ByNo(CurrentNo());
    if (s == nullptr) return;
    ShowMessageBox(QString::number(s->Clss));
    ShowMessageBox(QString::fromStdString(QueryObj.ClssName(s->Clss)));
}

void TStudentForm::ChoosePhoto()
{
    // Everything is written first, whether a file is then chosen or not.
    IO.SaveAll();
    const QString path = ChooseOpenFile(this, QStringLiteral("Fotoğraf Seç"), QString(), TPhotoLoader::OpenFilter());
    if (path.isEmpty()) return;
    StudentType* s = StudentList.ByNo(CurrentNo());
    if (s == nullptr) return;
    if (!PathFitsRecord(path, s->photo.Capacity, QStringLiteral("Fotoğraf"), windowTitle())) return;
    s->photo.Set(path.toStdString());
    ShowPhoto();
}

void TStudentForm::ClearAllPhotos()
{
    for (StudentType& s : StudentList) s.photo.Clear();
}

bool TStudentForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((watched == Image1 || watched == Image2) && type == QEvent::MouseButtonDblClick) {
        Guarded(this, [this] { ChoosePhoto(); });
        return true;
    }
    if (watched == Label4 && type == QEvent::MouseButtonRelease) {
        Guarded(this, [this] { ChoosePhoto(); });
        return true;
    }
    if (watched != nullptr && watched->objectName() == QLatin1String("Label1") && type == QEvent::MouseButtonDblClick) {
        Guarded(this, [this] { ClearAllPhotos(); });
        return true;
    }
    return TRecordForm::eventFilter(watched, event);
}
