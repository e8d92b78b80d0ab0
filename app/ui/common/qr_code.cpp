#include "ui/common/qr_code.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace ui {

QImage qrCodeImage(const QString& text, int size)
{
    const QByteArray utf8 = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return {};
    constexpr int kQuietZone = 4;
    const int modules = code->width + 2 * kQuietZone;
    const int scale = size / modules;
    if (scale < 1)
        return {};
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int offset = (size - scale * modules) / 2 + kQuietZone * scale;
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each module's byte says whether it is dark.
            if (code->data[y * code->width + x] & 1)
                painter.fillRect(offset + x * scale, offset + y * scale, scale, scale, Qt::black);
        }
    }
    return image;
}

} // namespace ui
