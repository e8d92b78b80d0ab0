#pragma once
// A server document's PDF by its kind and id ("/<kind>/<id>/pdf", e.g. "invoices"): its bytes, or
// nothing when the request failed (reported once by the client).

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

QCoro::Task<std::optional<QByteArray>> fetchServerPdf(QString kind, QString id);
