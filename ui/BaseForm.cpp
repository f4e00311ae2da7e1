#include "BaseForm.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include "DialogSeam.h"
#include "SlotGuard.h"
#include "TextFit.h"
#include "UpperCaseInput.h"
#include "WinColor.h"

TBaseForm::TBaseForm(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    installEventFilter(this); // sees the form's own shortcut overrides and releases
}

void TBaseForm::SetClientSize(int width, int height)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(width, height);
}

void TBaseForm::FillSilver()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, WinColor(clSilver));
    setPalette(pal);
    setAutoFillBackground(true);
}

void TBaseForm::done(int result)
{
    int r = result;
    Guarded(this, [&] { r = FormClose(result); });
    QDialog::done(r);
}

void TBaseForm::reject() { done(mrCancel); }

void TBaseForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return; // shown again by the window system, not opened
    setResult(mrNone);
    WatchChildren();
    Guarded(this, [this] { FormActivate(); });
    TTextFit::FitTexts(*this); // after FormActivate has filled the grids
}

void TBaseForm::keyPressEvent(QKeyEvent* event)
{
    // A key that a control passed up has been previewed already.
    if (keyPreview_ && event != previewed_) {
        bool handled = false;
        Guarded(this, [&] { handled = FormKeyDown(*event); });
        if (handled) return;
    }
    previewed_ = nullptr;
    QDialog::keyPressEvent(event);
}

void TBaseForm::keyReleaseEvent(QKeyEvent* event)
{
    previewed_ = nullptr;
    QDialog::keyReleaseEvent(event);
}

bool TBaseForm::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer only tells a press passed up the parents from a new one while that
    // press is delivered: a later press may reuse its address. Every press is preceded
    // by its shortcut override, and the release may go to a dialog the key opened.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride) previewed_ = nullptr;
    if (enterPresses_ && event->type() == QEvent::KeyPress && PressesButton(watched, *static_cast<QKeyEvent*>(event)))
        return true;
    if (keyPreview_ && event->type() == QEvent::KeyPress && watched != this) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == previewed_) return false;
        previewed_ = key;
        bool handled = false;
        Guarded(this, [&] { handled = FormKeyDown(*key); });
        if (handled) {
            previewed_ = nullptr; // taken: it is not passed up
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TBaseForm::OkCancelKeyDown(const QKeyEvent& event, const QAbstractButton& ok, const std::function<void()>& onOk,
                                const std::function<void()>& onCancel)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ok.isEnabled()) onOk();
        return true;
    case Qt::Key_Escape: onCancel(); return true;
    default: return false;
    }
}

bool TBaseForm::PressesButton(QObject* watched, const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // Push and tool buttons only: Enter never ticks a check box or a radio button.
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr ||
        (qobject_cast<QPushButton*>(button) == nullptr && qobject_cast<QToolButton*>(button) == nullptr))
        return false;
    if (button->window() != this || !button->hasFocus() || !button->isEnabled() || !button->isVisible()) return false;
    Guarded(this, [button] { button->click(); });
    return true;
}

void TBaseForm::WatchChildren()
{
    // Controls added after creation are watched from their form's next showing.
    for (QWidget* child : findChildren<QWidget*>())
        if (child->window() == this) child->installEventFilter(this);
    // Every line of the form holds what it shows: a pasted line break or tab is
    // never stored, printed or sent.
    TUpperCaseInput::KeepAllOneLine(*this);
}
