#pragma once
// The products' pictures of the linked-product cards: each icon is fetched once for the whole process
// and kept in memory; a card shows a placeholder while its picture loads or when it could not be had
// (a failed fetch is not retried, nor reported: the picture is an extra).

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QUrl>

class ProductImageCache : public QObject
{
    Q_OBJECT
public:
    static ProductImageCache& instance();

    // The picture when it is here; starts its fetch the first time an icon is asked for.
    QPixmap image(const QString& icon);
    // The same for a picture at its own address (another transformation), kept under the address.
    QPixmap image(const QUrl& url);
    bool failed(const QString& icon) const { return m_failed.contains(icon); }

Q_SIGNALS:
    void loaded(const QString& icon);

private:
    void fetch(const QString& icon, const QUrl& url);
    QHash<QString, QPixmap> m_images;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
};
