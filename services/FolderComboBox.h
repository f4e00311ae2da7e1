#pragma once
// The drive box of the backup window: its items are whole folder paths. Closed, it shows
// the chosen path as far as it fits, giving up leading folders whole ("…/Belgeler/Okul
// İşleri/"), never cutting a folder's name in the middle of a word unless that name alone is
// wider than the box; the whole path is its tool tip, and the open list is wide enough for
// the longest path (up to the screen's width).

#include <QComboBox>

class QFontMetrics;

class TFolderComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TFolderComboBox(QWidget* parent = nullptr);

    // The text the closed box shows for its current item.
    QString ShownText() const;
    // The path as far as it fits into width: whole, or "…/" and its last folders.
    static QString FitFolderPath(const QString& path, const QFontMetrics& fm, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showPopup() override;

private:
    // The width the closed box leaves for its text.
    int TextWidth() const;
};
