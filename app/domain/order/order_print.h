#pragma once
// Printing an order's documents on the device's printer.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

// Prints the named order's lines picked up later, then posts print-to-device; the answer of that post.
QCoro::Task<std::optional<QJsonValue>> orderPrintToDevice(QString orderId);

// Queues a QR ticket print of `text` for `order`; returns once queued.
QCoro::Task<void> printQrCode(QString text, QJsonObject order);
