#include "ShownValue.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolTip>

namespace {

// Draws the widget again under the style's rules for its new properties.
void Repolish(QWidget& widget)
{
    widget.style()->unpolish(&widget);
    widget.style()->polish(&widget);
    widget.update();
}

// Shows the box's tooltip when a character is typed into it.
class TTypingSign : public QObject {
public:
    explicit TTypingSign(QLineEdit& box) : QObject(&box), box_(box) { box.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &box_ && event->type() == QEvent::KeyPress && box_.isReadOnly()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                               (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
            if (typed && !box_.toolTip().isEmpty())
                QToolTip::showText(box_.mapToGlobal(QPoint(0, box_.height())), box_.toolTip(), &box_);
        }
        return false;
    }

private:
    QLineEdit& box_;
};

} // namespace

void ShowValueOnly(QLineEdit& box, const QString& filledBy)
{
    box.setReadOnly(true);
    box.setToolTip(filledBy);
    if (!box.property("typingSign").toBool()) {
        new TTypingSign(box); // owned by the box
        box.setProperty("typingSign", true);
    }
    Repolish(box);
}

void ShowValueOnly(QAbstractButton& choice)
{
    choice.setAttribute(Qt::WA_TransparentForMouseEvents);
    choice.setFocusPolicy(Qt::NoFocus);
    choice.setProperty("readOnly", true);
    Repolish(choice);
}
