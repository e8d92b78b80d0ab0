#pragma once
// Barcodes and QR codes read from pictures with ZXing-C++, on their luminance only: a camera frame in a
// YUV format hands its first plane as it is, anything else is turned to 8-bit grey first. And the
// writer that draws linear barcodes (EAN-13, Code 128) for the picture source and the tests.

#include <QImage>
#include <QString>

#include <optional>

class QVideoFrame;

namespace code_reader {

// The text of the first code found with a text, or nothing.
std::optional<QString> readLuminance(const uchar* data, int width, int height, int bytesPerLine);
std::optional<QString> readImage(const QImage& image);
std::optional<QString> readFrame(const QVideoFrame& frame);

// A camera-like frame of the picture's luminance (8-bit grey, one plane), and back to a picture.
QVideoFrame lumaFrame(const QImage& picture);
QImage frameImage(const QVideoFrame& frame);

enum class Linear { Ean13, Code128 };
// A white picture with the code drawn `height` pixels high, each module `module` pixels wide, with a
// quiet zone around it; a null image when the text cannot be written in that format.
QImage linearBarcode(const QString& text, Linear format, int module = 3, int height = 120);

} // namespace code_reader
