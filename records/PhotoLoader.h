#pragma once
// Loads a student's photo from the path stored in the record (a Windows path
// such as "C:\...\foto.jpg" is mapped onto this machine). JPEG goes through our
// libjpeg reader, PNG and BMP through Qt. Any failure gives a null image; the
// record is never touched here.

#include <QImage>
#include <QString>

#include <string>

class TPhotoLoader {
public:
    static QImage Load(const std::string& storedPath, int maxSide = 0);
    // The filter of the picture-open dialog: the formats Load reads.
    static QString OpenFilter();
};
