#include "ui/common/qr_code.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace ui {

namespace {

QRecLevel encoderLevel(QrLevel level)
{
    switch (level) {
    case QrLevel::L:
        return QR_ECLEVEL_L;
    case QrLevel::M:
        return QR_ECLEVEL_M;
    case QrLevel::Q:
        return QR_ECLEVEL_Q;
    case QrLevel::H:
        return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_M;
}

} // namespace

QrModules qrCodeModules(const QString& text, QrLevel level)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0: the smallest version that holds the text.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, encoderLevel(level)), &QRcode_free);
    QrModules modules;
    if (!code)
        return modules;
    modules.width = code->width;
    modules.dark.resize(qsizetype(code->width) * code->width);
    for (int i = 0; i < code->width * code->width; ++i)
        // The lowest bit of each module's byte says whether it is dark.
        modules.dark[i] = (code->data[i] & 1) != 0;
    return modules;
}

QImage qrCodeImage(const QString& text, int size, const QrCodeStyle& style)
{
    const QrModules code = qrCodeModules(text, style.level);
    if (code.width == 0)
        return {};
    const int modules = code.width + 2 * style.quietZone;
    const int inner = size - 2 * style.padding;
    const int scale = inner / modules;
    if (scale < 1)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(style.background);
    const int offset = (size - scale * modules) / 2 + style.quietZone * scale;
    QPainter painter(&image);
    for (int y = 0; y < code.width; ++y) {
        // Runs of dark modules in a row are one rectangle.
        int x = 0;
        while (x < code.width) {
            if (!code.at(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < code.width && code.at(x, y))
                ++x;
            painter.fillRect(offset + start * scale, offset + y * scale, (x - start) * scale, scale, Qt::black);
        }
    }
    return image;
}

} // namespace ui
