#include "JpegReader.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return;
// it jumps back to the decoder, which then gives up.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void NoMessage(j_common_ptr) {}

// Pictures beyond these are not decoded: a damaged header of a 1 KB file could
// otherwise ask for seconds and gigabytes at every showing. The area allows any
// camera's photo; the memory bounds libjpeg's own buffers (a progressive picture
// keeps all its coefficients).
constexpr JDIMENSION MaxDimension = 20000;
constexpr unsigned long long MaxPixels = 36'000'000;
constexpr long MaxDecoderMemory = 96L * 1024 * 1024;

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    bool created = false;

    Decoder()
    {
        cinfo.err = jpeg_std_error(&err.pub);
        err.pub.error_exit = ErrorExit;
        err.pub.output_message = NoMessage;
    }
    ~Decoder()
    {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

// The two steps below each arm the jump themselves and hold no object with a
// destructor, so a jump out of libjpeg skips nothing; the caller owns the
// decoder and the pixels.
bool Start(Decoder* d, const unsigned char* data, unsigned long size, int maxSide)
{
    if (setjmp(d->err.jump)) return false;
    jpeg_create_decompress(&d->cinfo);
    d->created = true;
    d->cinfo.mem->max_memory_to_use = MaxDecoderMemory;
    jpeg_mem_src(&d->cinfo, data, size);
    if (jpeg_read_header(&d->cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (d->cinfo.image_width == 0 || d->cinfo.image_height == 0 || d->cinfo.image_width > MaxDimension ||
        d->cinfo.image_height > MaxDimension ||
        static_cast<unsigned long long>(d->cinfo.image_width) * d->cinfo.image_height > MaxPixels)
        return false;
    const bool cmyk = d->cinfo.jpeg_color_space == JCS_CMYK || d->cinfo.jpeg_color_space == JCS_YCCK;
    d->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    if (maxSide > 0) {
        // The smallest scale of n/8 at which both sides still reach maxSide.
        const auto side = static_cast<unsigned long long>(maxSide);
        unsigned num = 1;
        while (num < 8 && (d->cinfo.image_width * static_cast<unsigned long long>(num) / 8 < side ||
                           d->cinfo.image_height * static_cast<unsigned long long>(num) / 8 < side))
            ++num;
        d->cinfo.scale_num = num;
        d->cinfo.scale_denom = 8;
    }
    if (!jpeg_start_decompress(&d->cinfo)) return false;
    return d->cinfo.output_components == 4;
}

bool ReadRows(Decoder* d, unsigned char* pixels, std::size_t stride)
{
    if (setjmp(d->err.jump)) return false;
    while (d->cinfo.output_scanline < d->cinfo.output_height) {
        JSAMPROW row = pixels + d->cinfo.output_scanline * stride;
        if (jpeg_read_scanlines(&d->cinfo, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&d->cinfo);
    return true;
}

// Adobe writes CMYK inverted: each channel holds 255 minus the ink.
void CmykToRgb(QImage& img)
{
    for (int y = 0; y < img.height(); ++y) {
        auto* p = img.scanLine(y);
        auto* out = reinterpret_cast<QRgb*>(p);
        for (int x = 0; x < img.width(); ++x) {
            const int c = p[4 * x], m = p[4 * x + 1], ye = p[4 * x + 2], k = p[4 * x + 3];
            out[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
        }
    }
}

} // namespace

bool TJpegReader::IsJpeg(std::string_view bytes)
{
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

QImage TJpegReader::Decode(std::string_view bytes, int maxSide)
{
    if (!IsJpeg(bytes)) return {};
    Decoder d;
    if (!Start(&d, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()),
               maxSide))
        return {};
    const bool cmyk = d.cinfo.out_color_space == JCS_CMYK;
    QImage img(static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height),
               cmyk ? QImage::Format_RGB32 : QImage::Format_RGBX8888);
    if (img.isNull()) return {};
    if (!ReadRows(&d, img.bits(), static_cast<std::size_t>(img.bytesPerLine()))) return {};
    if (cmyk) CmykToRgb(img);
    return img;
}
