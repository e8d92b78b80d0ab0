#pragma once
// QR codes drawn from libqrencode's modules: payment links, the kiosk's code, the order's code, the
// camera tests' pictures. Always the smallest version that holds the text.

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>

namespace ui {

enum class QrLevel { L, M, Q, H };

struct QrCodeStyle
{
    QrLevel level = QrLevel::M;
    // Light modules drawn around the code, in modules.
    int quietZone = 4;
    // Pixels left empty on each side before the quiet zone.
    int padding = 0;
    // The light modules and the margins; Qt::transparent leaves them clear.
    QColor background = Qt::white;
};

// The encoder's modules of `text` (UTF-8, 8-bit mode), row by row: `width` × `width` flags, true when
// dark. Empty when the text cannot be encoded.
struct QrModules
{
    int width = 0;
    QVector<bool> dark;
    bool at(int x, int y) const { return dark[y * width + x]; }
};
QrModules qrCodeModules(const QString& text, QrLevel level);

// A `size` × `size` picture of `text` as a QR code: black modules on `style.background`, scaled by
// whole pixels and centred inside the padding. A null image when the text cannot be encoded (too
// long) or `size` is too small for one pixel a module. The default style is medium error correction,
// white, a quiet zone of four modules.
QImage qrCodeImage(const QString& text, int size, const QrCodeStyle& style = {});

} // namespace ui
