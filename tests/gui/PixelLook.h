#pragma once
// Reading a widget's rendered pixels as the user sees them: a field's ground,
// its letters' ink, how far apart two colours are. To keep the pictures:
// PELORIN_DIALOGS_PNG=/tmp/dialogs.

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <map>

inline void SavePng(const QImage& image, const QString& name)
{
    const QByteArray folder = qgetenv("PELORIN_DIALOGS_PNG");
    if (folder.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    image.save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// The colour most pixels of the rectangle have: a field's ground.
inline QRgb Ground(const QImage& image, const QRect& rect)
{
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFFu];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? 0u : most->first;
}

// How dark the darkest pixel of the rectangle is: the letters' ink.
inline int Darkest(const QImage& image, const QRect& rect)
{
    int darkest = 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

inline int Distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}
