#pragma once
// One tile of the main window: a panel without bevel holding a picture and a
// caption. A click on the panel, its picture or its caption is one click of
// the tile; pointing at the picture or the caption raises the panel's bevel.

#include <QFrame>

class QLabel;
class TTileImage;

class TTile : public QFrame {
    Q_OBJECT
public:
    // name: the panel's object name ("LessonPanel"); imageName: its picture's ("LessonImage").
    TTile(const QString& name, const QString& imageName, const QString& caption, const QPixmap& picture,
          QWidget* parent = nullptr);

    TTileImage* Image() const { return image_; }
    QLabel* Caption() const { return caption_; }
    bool Raised() const { return frameShape() != QFrame::NoFrame; }

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetRaised(bool on);

    TTileImage* image_;
    QLabel* caption_;
};
