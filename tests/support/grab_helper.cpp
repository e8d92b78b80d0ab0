#include "support/grab_helper.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <iostream>

namespace grab {

QImage composeWindow(QWidget* window, const QList<QWidget*>& overWindows)
{
    QImage image = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image); // logical coordinates, whatever the pixel ratio
    for (QWidget* over : overWindows) {
        // A dialog on the window's dim layer is in the window's own pixels already.
        if (!over->isWindow())
            continue;
        const QPoint at = over->geometry().topLeft() - window->geometry().topLeft();
        painter.drawPixmap(at, over->grab());
    }
    painter.end();
    return image;
}

QImage sideBySide(const QList<QImage>& pictures)
{
    QSize size(0, 0);
    for (const QImage& picture : pictures)
        size = QSize(size.width() + picture.width(), std::max(size.height(), picture.height()));
    QImage out(size, QImage::Format_ARGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    int x = 0;
    for (const QImage& picture : pictures) {
        painter.drawImage(x, 0, picture);
        x += picture.width();
    }
    painter.end();
    return out;
}

int undimmedOutside(const QImage& image, const QRect& keep)
{
    // White under the layer comes out at 255 * (1 - 0x8A / 255) = 117.
    constexpr int kBrightest = 120;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (keep.contains(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            if (c.red() > kBrightest || c.green() > kBrightest || c.blue() > kBrightest)
                ++count;
        }
    return count;
}

QImage page(QWidget* page, const QSize& size)
{
    page->resize(size);
    page->show();
    // Layouts that asked to be done again (a list sized by its page), but nothing else: timers and
    // queued calls stay waiting.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return page->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QString save(const QImage& image, const QString& name)
{
    if (qEnvironmentVariable("POS_WRITE_SCREENSHOTS") != QLatin1String("1"))
        return {};
    const QDir docs(testenv::sourceDir() + QStringLiteral("/docs"));
    const QString path = docs.filePath(name + QStringLiteral(".png"));
    if (!docs.exists() || !image.save(path))
        return {};
    std::cout << "screenshot: " << path.toStdString() << "\n";
    return path;
}

} // namespace grab
