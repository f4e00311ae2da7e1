/*
 * Builds the settings dialog from absolutely placed labels: two neighbour grids of 50-pixel boxes
 * round a drawn seat picture, three check boxes and two closing buttons. groups_ ties each switch
 * byte of OptionRec to the boxes that show it, and dblClick_ ties each of those boxes to the
 * handler that turns that switch over. A double-click reaches a box's handler through eventFilter,
 * the handler flips the byte, and PaintBoxes recolours every group from OptionRec. FormActivate
 * sets the check boxes and colours each time the dialog is shown.
 */
#include "ProgOptionForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "DialogSeam.h"
#include "OkCancelRow.h"
#include "OptionRec.h"
#include "SlotGuard.h"
#include "WinColor.h"

namespace {

// The side in pixels of every neighbour box and of both picture labels.
constexpr int BoxSize = 50;

// The student's own seat: a pupil behind a desk, drawn once and stretched into its box.
QPixmap StudentSeatPicture()
{
    // Drawn at 100 x 100; setScaledContents shrinks it into a 50 x 50 label.
    QPixmap pix(100, 100);
    pix.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    p.setBrush(QColor(0x2A, 0x5D, 0xA8));
    p.drawRoundedRect(QRectF(28, 44, 44, 40), 10, 10); // body
    p.setBrush(QColor(0xF2, 0xC2, 0x9B));
    p.drawEllipse(QRectF(36, 12, 28, 28)); // head
    p.setBrush(QColor(0x9C, 0x6B, 0x3A));
    p.drawRect(QRectF(10, 68, 80, 14)); // desk
    p.drawLine(QPointF(16, 82), QPointF(16, 96));
    p.drawLine(QPointF(84, 82), QPointF(84, 96));
    return pix;
}

void SetBoxColor(QLabel* box, const QColor& color)
{
    // The background is set through a style sheet, so each repaint replaces the whole rule, border
    // included.
    box->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid black; }").arg(color.name()));
}

} // namespace

QColor TProgOptionForm::AllowedColor() { return WinColor(clMoneyGreen); }
QColor TProgOptionForm::ForbiddenColor() { return WinColor(clRed); }
QColor TProgOptionForm::NeutralColor() { return WinColor(clSilver); }

TProgOptionForm::TProgOptionForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("ProgOptionForm"));
    setWindowTitle(QStringLiteral("AYARLAR"));
    SetClientSize(479, 325);
    // The window is filled with the neutral silver, so the silver boxes differ from it only by
    // their frame.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, NeutralColor());
    setPalette(pal);

    auto* single = new QLabel(QStringLiteral("TEKLİ  OTURMA DÜZENİ"), this);
    single->setGeometry(20, 12, 200, 20);
    single->setAlignment(Qt::AlignCenter);
    auto* pair = new QLabel(QStringLiteral("İKİLİ  OTURMA DÜZENİ"), this);
    pair->setGeometry(245, 12, 216, 20);
    pair->setAlignment(Qt::AlignCenter);
    for (QLabel* l : {single, pair}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    // One pixmap is used for both picture labels.
    const QPixmap picture = StudentSeatPicture();

    // Single seating: a 3 x 3 block with the student in the middle.
    const int sx[3] = {38, 93, 148};
    // Steps of 55 leave a 5-pixel gap between 50-pixel boxes: 38, 93, 148 across and 45, 100, 155
    // down, with the picture at (93, 100).
    const int sy[3] = {45, 100, 155};
    QLabel* snlLt = AddBox("SnlLt", sx[0], sy[0]);
    QLabel* snltp = AddBox("snltp", sx[1], sy[0]);
    QLabel* snlRt = AddBox("SnlRt", sx[2], sy[0]);
    QLabel* snlLf = AddBox("SnlLf", sx[0], sy[1]);
    QLabel* snlRg = AddBox("SnlRg", sx[2], sy[1]);
    QLabel* snlLb = AddBox("SnlLb", sx[0], sy[2]);
    QLabel* snlBt = AddBox("SnlBt", sx[1], sy[2]);
    QLabel* snlRb = AddBox("SnlRb", sx[2], sy[2]);
    auto* teDisImage = new QLabel(this);
    teDisImage->setObjectName(QStringLiteral("TeDisImage"));
    teDisImage->setGeometry(sx[1], sy[1], BoxSize, BoxSize);
    teDisImage->setScaledContents(true);
    teDisImage->setPixmap(picture);

    // Pair seating: three rows by four columns, the aisle between the second and
    // third; the student is the right seat of the desk in the first two columns.
    const int px[4] = {247, 299, 359, 411};
    // Columns at 247 and 299 (and 359 and 411) are 52 apart, a 2-pixel gap within a desk, while
    // 299 + 50 = 349 to 359 leaves the 10-pixel aisle. The student sits at (299, 100), so
    // StaticText11 at (247, 100) is the desk mate.
    QLabel* st12 = AddBox("StaticText12", px[0], sy[0]);
    QLabel* st11 = AddBox("StaticText11", px[0], sy[1]);
    QLabel* st10 = AddBox("StaticText10", px[0], sy[2]);
    QLabel* st13 = AddBox("StaticText13", px[1], sy[0]);
    QLabel* st9 = AddBox("StaticText9", px[1], sy[2]);
    QLabel* st17 = AddBox("StaticText17", px[2], sy[0]);
    QLabel* st19 = AddBox("StaticText19", px[2], sy[1]);
    QLabel* st15 = AddBox("StaticText15", px[2], sy[2]);
    // The fourth column has no switch; these boxes are only ever painted silver.
    neutral_ = {AddBox("StaticText18", px[3], sy[0]), AddBox("StaticText16", px[3], sy[1]),
                AddBox("StaticText14", px[3], sy[2])};
    auto* image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(px[1], sy[1], BoxSize, BoxSize);
    image1->setScaledContents(true);
    image1->setPixmap(picture);

    // The pointers go into the global OptionRec, so PaintBoxes always shows the current bytes,
    // whoever changed them.
    groups_ = {
        {&OptionRec.AllowSingleDiagonal, {snlLt, snlRt, snlLb, snlRb}},
        {&OptionRec.AllowSingleFrontBack, {snltp, snlBt}},
        {&OptionRec.AllowSingleSide, {snlLf, snlRg}},
        {&OptionRec.AllowPairMate, {st11}},
        {&OptionRec.AllowPairMateDiagonal, {st12, st10}},
        {&OptionRec.AllowPairFrontBack, {st13, st9}},
        {&OptionRec.AllowPairAcross, {st19}},
        {&OptionRec.AllowPairAcrossDiagonal, {st17, st15}},
    };
    // Each box of a group gets the handler that flips that same group's switch, so a double-click
    // recolours the box it was made on. The silver boxes get no handler.
    for (QLabel* b : {snlLt, snlRt, snlLb, snlRb}) dblClick_[b] = &TProgOptionForm::SnlLtDblClick;
    for (QLabel* b : {snlRg, snlLf}) dblClick_[b] = &TProgOptionForm::SnlRgDblClick;
    for (QLabel* b : {snltp, snlBt}) dblClick_[b] = &TProgOptionForm::snltpDblClick;
    dblClick_[st11] = &TProgOptionForm::StaticText11DblClick;
    for (QLabel* b : {st12, st10}) dblClick_[b] = &TProgOptionForm::StaticText12DblClick;
    for (QLabel* b : {st13, st9}) dblClick_[b] = &TProgOptionForm::StaticText13DblClick;
    for (QLabel* b : {st17, st15}) dblClick_[b] = &TProgOptionForm::StaticText17DblClick;
    dblClick_[st19] = &TProgOptionForm::StaticText19DblClick;
    // The filter lets eventFilter see double-clicks on these labels before the labels handle them.
    for (const auto& [box, handler] : dblClick_) box->installEventFilter(this);

    checkBox1_ = new QCheckBox(QStringLiteral("Aynı sınıfta olanları ardışık getirme"), this);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    checkBox1_->setGeometry(20, 222, 300, 20);
    checkBox2_ = new QCheckBox(QStringLiteral("E-E, K-K "), this);
    checkBox2_->setObjectName(QStringLiteral("CheckBox2"));
    checkBox2_->setGeometry(20, 246, 300, 20);
    // Hidden until a double-click on the free area of the window shows it.
    checkBox2_->setVisible(false);
    checkBox3_ = new QCheckBox(QStringLiteral("Otomatik Ayarlar"), this);
    checkBox3_->setObjectName(QStringLiteral("CheckBox3"));
    checkBox3_->setGeometry(20, 270, 300, 20);
    // A box that changes state, by the user or by the activation, stores its state.
    connect(checkBox1_, &QCheckBox::toggled, this, [](bool on) { OptionRec.SeparateClasses = on ? 1 : 0; });
    connect(checkBox2_, &QCheckBox::toggled, this, [](bool on) { OptionRec.SameSexMates = on ? 1 : 0; });
    connect(checkBox3_, &QCheckBox::toggled, this, [](bool on) { OptionRec.AutoSettings = on ? 1 : 0; });

    MakeOkCancelButtons(this, okBtn_, cancelBtn_);
    // The buttons are placed by hand, like every other widget here.
    okBtn_->setGeometry(270, 280, 90, 30);
    cancelBtn_->setGeometry(370, 280, 90, 30);
    // The changes are in force already; both buttons only close.
    connect(okBtn_, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

QLabel* TProgOptionForm::AddBox(const char* name, int x, int y)
{
    // The box starts silver; PaintBoxes gives it its real colour when the dialog is activated.
    auto* box = new QLabel(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(x, y, BoxSize, BoxSize);
    box->setFrameShape(QFrame::Box);
    SetBoxColor(box, NeutralColor());
    return box;
}

QLabel* TProgOptionForm::Box(const char* name) const
{
    // The search looks only at direct children, by the object names given in AddBox and to the
    // picture labels.
    return findChild<QLabel*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void TProgOptionForm::FormActivate()
{
    // setChecked emits toggled only when the state changes, so the connected lambda rewrites a
    // switch as 0 or 1 only in that case.
    checkBox1_->setChecked(SwitchOn(OptionRec.SeparateClasses));
    checkBox2_->setChecked(SwitchOn(OptionRec.SameSexMates));
    checkBox3_->setChecked(SwitchOn(OptionRec.AutoSettings));
    // Colours are set after the check boxes, from the bytes as they now stand.
    PaintBoxes();
}

void TProgOptionForm::PaintBoxes()
{
    for (const Group& g : groups_) {
        // A set switch paints all boxes of its group green, a clear one paints them red.
        const QColor color = SwitchOn(*g.Switch) ? AllowedColor() : ForbiddenColor();
        for (QLabel* box : g.Boxes) SetBoxColor(box, color);
    }
    for (QLabel* box : neutral_) SetBoxColor(box, NeutralColor());
}

// A byte other than 0 and 1 from an old file counts as 1, so it turns to 0.
void TProgOptionForm::Toggle(std::uint8_t& sw)
{
    sw = SwitchOn(sw) ? 0 : 1;
    // Repainted at once, so the change shows on every box of the group.
    PaintBoxes();
}

void TProgOptionForm::SnlLtDblClick() { Toggle(OptionRec.AllowSingleDiagonal); }
void TProgOptionForm::SnlRgDblClick() { Toggle(OptionRec.AllowSingleSide); }
void TProgOptionForm::snltpDblClick() { Toggle(OptionRec.AllowSingleFrontBack); }
void TProgOptionForm::StaticText11DblClick() { Toggle(OptionRec.AllowPairMate); }
void TProgOptionForm::StaticText12DblClick() { Toggle(OptionRec.AllowPairMateDiagonal); }
void TProgOptionForm::StaticText13DblClick() { Toggle(OptionRec.AllowPairFrontBack); }
void TProgOptionForm::StaticText17DblClick() { Toggle(OptionRec.AllowPairAcrossDiagonal); }
void TProgOptionForm::StaticText19DblClick() { Toggle(OptionRec.AllowPairAcross); }

// isHidden is true while the box is hidden, so each double-click shows or hides it in turn.
void TProgOptionForm::FormDblClick() { checkBox2_->setVisible(checkBox2_->isHidden()); }

bool TProgOptionForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto it = dblClick_.find(watched);
        if (it != dblClick_.end()) {
            // The member-function pointer is copied out of the map before the call.
            const auto handler = it->second;
            Guarded(this, [&] { (this->*handler)(); });
            // Consumed here, so the label's own double-click handling never runs.
            return true;
        }
    }
    // Events of other kinds, and events for objects not in the map, go to the base class.
    return TBaseForm::eventFilter(watched, event);
}

void TProgOptionForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the window's free area: the captions, pictures and silver boxes have no double-click.
    if (childAt(event->position().toPoint()) == nullptr) {
        Guarded(this, [this] { FormDblClick(); });
        event->accept();
        return;
    }
    // A double-click over a child, such as a caption or a silver box, goes to the base class.
    TBaseForm::mouseDoubleClickEvent(event);
}
