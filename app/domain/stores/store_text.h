#pragma once
// The diagnostic text form the three stores share: "name: value" entries joined by ",\n".

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

namespace storetext {

inline QString list(const QJsonArray& value)
{
    return QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact));
}

inline QString entry(const char* name, const QString& value)
{
    return QString::fromLatin1(name) + QStringLiteral(": ") + value;
}

inline QString join(const QStringList& entries) { return entries.join(QStringLiteral(",\n")); }

} // namespace storetext
