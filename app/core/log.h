#pragma once
// The operation log: entries kept in the "log" box and handed to the server in batches.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Appends one entry to the log box; never fails towards its caller.
void pushLog(const QString& message, const QJsonValue& metadata = QJsonObject());

// Every key and value of a map as text, in the caller's order; anything else gives an empty map.
// Values under secret keys (tokens, API keys, codes, passwords) are replaced by a mark.
QJsonObject parseMetadata(const QJsonValue& metadata);

// Removes secrets from a request address (query values of secret keys) before it is logged.
QString redactUrl(const QString& url);

// True for keys whose values must never be logged or shown.
bool isSecretKey(const QString& key);
