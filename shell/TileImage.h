#pragma once
// The picture of a tile. The click log treats it like a button (it names the
// picture by its object name), as it does every widget carrying the property
// "virtualImage".

#include <QPixmap>
#include <QWidget>

constexpr const char* VirtualImageProperty = "virtualImage";

class TTileImage : public QWidget {
    Q_OBJECT
public:
    TTileImage(const QPixmap& picture, QWidget* parent = nullptr);
    const QPixmap& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};
