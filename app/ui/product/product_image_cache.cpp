#include "ui/product/product_image_cache.h"

#include "core/net/http_client.h"
#include "domain/product/product_image.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

ProductImageCache& ProductImageCache::instance()
{
    static ProductImageCache cache;
    return cache;
}

QPixmap ProductImageCache::image(const QString& icon)
{
    if (icon.isEmpty())
        return {};
    const auto it = m_images.constFind(icon);
    if (it != m_images.constEnd())
        return *it;
    if (!m_pending.contains(icon) && !m_failed.contains(icon))
        fetch(icon, productImageUrl(icon));
    return {};
}

QPixmap ProductImageCache::image(const QUrl& url)
{
    const QString key = url.toString();
    if (key.isEmpty())
        return {};
    const auto it = m_images.constFind(key);
    if (it != m_images.constEnd())
        return *it;
    if (!m_pending.contains(key) && !m_failed.contains(key))
        fetch(key, url);
    return {};
}

void ProductImageCache::fetch(const QString& icon, const QUrl& url)
{
    if (!url.isValid() || url.isEmpty()) {
        m_failed.insert(icon);
        return;
    }
    m_pending.insert(icon);
    QNetworkReply* reply = networkManager().get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply, icon] {
        reply->deleteLater();
        m_pending.remove(icon);
        QPixmap pixmap;
        if (reply->error() != QNetworkReply::NoError || !pixmap.loadFromData(reply->readAll())) {
            m_failed.insert(icon);
            return;
        }
        m_images.insert(icon, pixmap);
        Q_EMIT loaded(icon);
    });
}
