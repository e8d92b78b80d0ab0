#pragma once
// Printing an order for the preparation side: the lines the customer picks up later, and the order's
// QR ticket. Documents go to the server's printer pool when the device's printer is a pool printer
// with a reference (`isApiPrinter`), otherwise to the terminal's printer channel.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

// The display lines (order "lines", see order_lines.h) still to print for pick-up later, in display
// order: of a package line, each sub-line picked up later and not printed; any other line picked up
// later and not printed, whole (a group's own sub-lines are not looked at).
QJsonArray linesToPrintLater(const QJsonValue& displayLines);

// Prints the named order's lines picked up later, then posts print-to-device; the answer of that post.
//
// The lines are those of `orderId` itself: the current order's when it is the current one, otherwise
// the order fetched without touching the boxes. The server marks the order's lines printed on
// print-to-device, so it is only posted once the lines are out: when lines are due and the printer is
// not ready (or the pool refused them) a red banner says so and nothing is posted or returned. A
// failing printer channel call throws to the caller, with nothing posted either.
QCoro::Task<std::optional<QJsonValue>> orderPrintToDevice(QString orderId);

// Queues a QR ticket print of `text` for `order`; returns once queued. A ticket whose text is already
// waiting or printing is not queued again. Where it prints is decided when the queue runs it.
QCoro::Task<void> printQrCode(QString text, QJsonObject order);
