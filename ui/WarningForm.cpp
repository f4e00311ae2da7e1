/*
 * Builds the single "UYARI" message dialog and runs it for ShowWarning and AskWarning. A
 * function-local static unique_ptr owns the one form. CreateWarningForm makes it on first use and
 * mirrors it in the global WarningForm until FreeWarningForm drops both. RunWarning sends every
 * request through AnswerOrShow. When the dialog is actually shown, the form gets its text, Cancel
 * is enabled only for Ask, and the form runs modally; afterwards Cancel is enabled again.
 */
#include "WarningForm.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

#include "DialogSeam.h"
#include "SlotGuard.h"
#include "WinColor.h"

TWarningForm* WarningForm = nullptr;

namespace {

// The form lives in a function-local static, so it is made on the first CreateWarningForm call
// and, unless freed earlier, destroyed at program exit.
std::unique_ptr<TWarningForm>& Owner()
{
    static std::unique_ptr<TWarningForm> form;
    return form;
}

// The two glyphs: a green tick and a red cross; the disabled state is drawn grey by the icon.
QIcon Glyph(bool ok)
{
    // The pixmap starts transparent so only the tick or cross strokes cover the button face; it is
    // shown scaled to the 18x18 icon size.
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ok ? QColor(0, 128, 0) : QColor(200, 0, 0), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    if (ok) {
        QPainterPath path;
        path.moveTo(3, 11);
        path.lineTo(8, 16);
        path.lineTo(17, 4);
        p.drawPath(path);
    } else {
        p.drawLine(QPointF(4, 4), QPointF(16, 16));
        p.drawLine(QPointF(16, 4), QPointF(4, 16));
    }
    return QIcon(pm);
}

QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& caption, bool ok, int left)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(Glyph(ok));
    b->setIconSize(QSize(18, 18));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFocusPolicy(Qt::NoFocus); // a speed button never takes the focus
    // A top of 208 puts both buttons below the text box, which spans 6 to 175, inside the 250-high
    // client area.
    b->setGeometry(left, 208, 100, 31);
    QFont f("Arial");
    f.setPixelSize(12);
    f.setBold(true);
    b->setFont(f);
    return b;
}

int RunWarning(DialogKind kind, const QString& text)
{
    DialogRequest request{kind, "WarningForm", "UYARI", text};
    const DialogAnswer answer = AnswerOrShow(request, [&] {
        TWarningForm& form = CreateWarningForm();
        form.SetText(text);
        form.CancelBtn->setEnabled(kind == DialogKind::Ask);
        const int r = form.exec();
        // Cancel is re-enabled so that code driving the form directly finds it enabled, as the
        // header promises.
        form.CancelBtn->setEnabled(true);
        // The close box, Esc and anything else that is not mrOk all map to mrCancel.
        return DialogAnswer{r == mrOk ? mrOk : mrCancel};
    });
    // This runs whether the seam answered the request or the form was shown.
    LogFormClosed("UYARI", "WarningForm");
    return answer.Result;
}

} // namespace

TWarningForm::TWarningForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName("WarningForm");
    setWindowTitle("UYARI");
    SetClientSize(285, 250);
    SetKeyPreview(true);
    FillSilver();

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setFocusPolicy(Qt::NoFocus);
    RichEdit1->setGeometry(6, 6, 285 - 12, 169);
    QFont f("Arial");
    f.setPixelSize(13);
    RichEdit1->setFont(f);
    QPalette ep = RichEdit1->palette();
    ep.setColor(QPalette::Base, WinColor(clSilver));
    RichEdit1->setPalette(ep);

    OkBtn = SpeedButton(this, "OkBtn", "Tamam", true, 30);
    CancelBtn = SpeedButton(this, "CancelBtn", "İptal", false, 155);
    GuardConnect(OkBtn, &QToolButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QToolButton::clicked, this, [this] { CancelBtnClick(); });
}

void TWarningForm::SetText(const QString& text)
{
    // CR LF is replaced before lone CR, so "a\r\nb\rc" becomes "a\nb\nc" and not a double break.
    QString t = text;
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    RichEdit1->clear();
    RichEdit1->setPlainText(t);
}

QString TWarningForm::Text() const { return RichEdit1->toPlainText(); }

void TWarningForm::OkBtnClick() { SetModalResult(mrOk); }

void TWarningForm::CancelBtnClick() { SetModalResult(mrCancel); }

bool TWarningForm::FormKeyDown(QKeyEvent& event)
{
    // Esc cancels also while Cancel is disabled: the caller of ShowWarning ignores the result.
    return OkCancelKeyDown(
        event, *OkBtn, [this] { OkBtnClick(); }, [this] { CancelBtnClick(); });
}

TWarningForm& CreateWarningForm()
{
    if (!Owner()) {
        Owner() = std::make_unique<TWarningForm>();
        WarningForm = Owner().get();
    }
    return *Owner();
}

void FreeWarningForm()
{
    // The global is cleared before the form is destroyed, so it never points at a freed form.
    WarningForm = nullptr;
    Owner().reset();
}

void ShowWarning(const QString& text) { RunWarning(DialogKind::Warning, text); }

bool AskWarning(const QString& text) { return RunWarning(DialogKind::Ask, text) == mrOk; }
