#pragma once
// Where a product's picture is fetched from: the image host of the deployment settings, the padded
// 150 × 360 transformation, and the icon as one percent-encoded path segment (an icon name never
// reaches the path raw). Empty when there is no host or no icon.

#include <QString>
#include <QUrl>

QUrl productImageUrl(const QString& icon);
