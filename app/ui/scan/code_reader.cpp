#include "ui/scan/code_reader.h"
#include "ui/scan/zxing.h"

#include <QPainter>
#include <QVideoFrame>

#include <cstring>
#include <exception>

namespace code_reader {

namespace {

bool lumaFirstPlane(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
    case QVideoFrameFormat::Format_Y8:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<QString> readLuminance(const uchar* data, int width, int height, int bytesPerLine)
{
    if (!data || width <= 0 || height <= 0)
        return std::nullopt;
    const ZXing::ImageView view(data, width, height, ZXing::ImageFormat::Lum, bytesPerLine);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const std::string text = result.text();
        if (!text.empty())
            return QString::fromStdString(text);
    }
    return std::nullopt;
}

std::optional<QString> readImage(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage grey =
        image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
    return readLuminance(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()));
}

std::optional<QString> readFrame(const QVideoFrame& input)
{
    QVideoFrame frame = input;
    if (!frame.isValid())
        return std::nullopt;
    if (lumaFirstPlane(frame.pixelFormat()) && frame.map(QVideoFrame::ReadOnly)) {
        const std::optional<QString> text =
            readLuminance(frame.bits(0), frame.width(), frame.height(), frame.bytesPerLine(0));
        frame.unmap();
        return text;
    }
    return readImage(frame.toImage());
}

QVideoFrame lumaFrame(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QVideoFrame frame(QVideoFrameFormat(grey.size(), QVideoFrameFormat::Format_Y8));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const int row = qMin(int(grey.bytesPerLine()), frame.bytesPerLine(0));
    for (int y = 0; y < grey.height(); ++y)
        memcpy(frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0), grey.constScanLine(y), size_t(row));
    frame.unmap();
    return frame;
}

QImage frameImage(const QVideoFrame& input)
{
    QVideoFrame frame = input;
    if (frame.pixelFormat() != QVideoFrameFormat::Format_Y8)
        return frame.toImage();
    if (!frame.map(QVideoFrame::ReadOnly))
        return {};
    QImage image(frame.width(), frame.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < frame.height(); ++y)
        memcpy(image.scanLine(y), frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0), size_t(frame.width()));
    frame.unmap();
    return image;
}

QImage linearBarcode(const QString& text, Linear format, int module, int height)
{
    try {
        const ZXing::BarcodeFormat zxFormat =
            format == Linear::Ean13 ? ZXing::BarcodeFormat::EAN13 : ZXing::BarcodeFormat::Code128;
        ZXing::MultiFormatWriter writer(zxFormat);
        writer.setMargin(0);
        const ZXing::BitMatrix bits = writer.encode(text.toStdString(), 0, 1);
        const int quiet = 12 * module;
        QImage image(bits.width() * module + 2 * quiet, height + 2 * quiet, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int x = 0; x < bits.width(); ++x)
            if (bits.get(x, 0))
                painter.fillRect(quiet + x * module, quiet, module, height, Qt::black);
        return image;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace code_reader
