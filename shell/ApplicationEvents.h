#pragma once
// Application-wide logging of the user's clicks: a left-button press on a
// button or picture of the active window ("Clicked %s (%s) button on form %s")
// and the release of an extra mouse button ("%s clicked on form %s").
// Closed dialogs are logged by ShowModal, exceptions by the slot guard.

#include <QObject>
#include <QPoint>

class QMouseEvent;
class QWidget;

class TApplicationEvents : public QObject {
    Q_OBJECT
public:
    explicit TApplicationEvents(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LeftButtonDown(const QMouseEvent& event, QWidget* target);
    void ExtraButtonUp(QWidget* target);

    struct Seen {
        int type = 0;
        quint64 stamp = 0;
        QPoint at;
        Qt::MouseButton button = Qt::NoButton;
        bool operator==(const Seen&) const = default;
    };
    Seen last_;
};
