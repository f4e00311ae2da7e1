#include "ApplicationEvents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "LogWriter.h"
#include "TileImage.h"

TApplicationEvents::TApplicationEvents(QObject* parent) : QObject(parent) {}

bool TApplicationEvents::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) && watched->isWidgetType()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that a widget does not take is passed on to its parents as a copy
        // with the same time, place and button: one click, logged once.
        const Seen seen{type, mouse->timestamp(), mouse->globalPosition().toPoint(), mouse->button()};
        if (!(seen == last_)) {
            last_ = seen;
            try {
                if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
                    LeftButtonDown(*mouse, static_cast<QWidget*>(watched));
                else if (type == QEvent::MouseButtonRelease &&
                         (mouse->button() == Qt::XButton1 || mouse->button() == Qt::XButton2))
                    ExtraButtonUp(static_cast<QWidget*>(watched));
            } catch (...) {
                // Logging a click never gets in the click's way.
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// The active form; without a window manager that activates windows, the form the click landed in.
static QWidget* ClickedForm(QWidget* target)
{
    QWidget* form = QApplication::activeWindow();
    return form != nullptr ? form : (target != nullptr ? target->window() : nullptr);
}

void TApplicationEvents::LeftButtonDown(const QMouseEvent& event, QWidget* target)
{
    QWidget* form = ClickedForm(target);
    if (form == nullptr) return;
    const QPoint at = event.globalPosition().toPoint();
    for (QWidget* w : form->findChildren<QWidget*>()) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        const bool image = w->property(VirtualImageProperty).toBool();
        if ((button == nullptr && !image) || !w->isVisible()) continue;
        if (!QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(at)) continue;
        const QString caption = button != nullptr ? button->text() : w->objectName();
        WriteLog(
            "TMainForm", "appEvntMsg",
            ("Clicked " + caption + " (" + w->objectName() + ") button on form " + form->objectName()).toStdString());
        return;
    }
}

void TApplicationEvents::ExtraButtonUp(QWidget* target)
{
    QWidget* form = ClickedForm(target);
    if (form == nullptr) return;
    WriteLog("TMainForm", "appEvntMsg", (form->windowTitle() + " clicked on form " + form->objectName()).toStdString());
}
