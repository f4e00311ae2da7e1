#pragma once
// Decodes JPEG pictures (student photos) with libjpeg. Any failure gives a
// null image: the caller then shows its default picture.

#include <QImage>

#include <string_view>

class TJpegReader {
public:
    // True when the bytes begin like a JPEG file.
    static bool IsJpeg(std::string_view bytes);
    // The picture, reduced on decoding to the smallest n/8 of its size at which
    // both sides stay at least maxSide (0: full size); a null image when the bytes
    // are not a readable JPEG picture or the picture is beyond the limits of area
    // and decoder memory.
    static QImage Decode(std::string_view bytes, int maxSide = 0);
};
