#pragma once
// QR codes drawn from libqrencode's modules: payment links, the kiosk's code, the camera tests'
// pictures.

#include <QImage>
#include <QString>

namespace ui {

// A `size` × `size` picture of `text` as a QR code (medium error correction, UTF-8), black modules
// on white with a quiet zone of four modules, scaled by whole pixels and centred. A null image when
// the text cannot be encoded (too long) or `size` is too small for one pixel a module.
QImage qrCodeImage(const QString& text, int size);

} // namespace ui
