#pragma once
// The chips of a customer's tags: one small coloured box per tag found, its name in white.

#include <QJsonArray>
#include <QList>

class QWidget;

// One chip per key of `keys` (tag ids or references) that names a tag, in the keys' order; unknown
// keys make none. Each chip is `height` pixels high, on the tag's "color".
QList<QWidget*> generateRowTags(const QJsonArray& keys, int height = 20);
