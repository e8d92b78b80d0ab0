#include "grab_helper.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace grab {

QImage composeWindow(QWidget* window, const QList<QWidget*>& overWindows)
{
    QImage image = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image); // logical coordinates, whatever the pixel ratio
    for (QWidget* over : overWindows) {
        const QPoint at = over->geometry().topLeft() - window->geometry().topLeft();
        painter.drawPixmap(at, over->grab());
    }
    painter.end();
    return image;
}

QString saveIfAsked(const QImage& image, const QString& name)
{
    if (qEnvironmentVariable("POS_WRITE_SCREENSHOTS") != QLatin1String("1"))
        return {};
    const QDir docs(QStringLiteral(POS_SOURCE_DIR "/docs"));
    const QString path = docs.filePath(name + QStringLiteral(".png"));
    if (!docs.exists() || !image.save(path))
        return {};
    return path;
}

} // namespace grab
