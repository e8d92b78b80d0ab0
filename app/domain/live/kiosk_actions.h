#pragma once
// The four actions on a resource's kiosk and the organisation's advertisements. Each action is one
// request; a green banner tells it was taken, the red "general.error_occurred" that the server said
// no. A request without an answer shows only the client's own report.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <QCoroTask>

namespace kiosk {

// POST /kiosk/resources/<id>/order-redirect {"orderId"} (the empty text without an order).
QCoro::Task<bool> sendOrder(QString resourceId, QString orderId);
// POST /kiosk/resources/<id>/order-clear {}.
QCoro::Task<bool> clear(QString resourceId);
// POST /kiosk/resources/<id>/send-message {"message"}.
QCoro::Task<bool> sendMessage(QString resourceId, QString message);
// POST /kiosk/resources/<id>/advertisments {"advertisment": the record, whole}.
QCoro::Task<bool> broadcast(QString resourceId, QJsonObject advertisment);
// GET /kiosk/advertisments/listing: its "advertisments", empty without an answer.
QCoro::Task<QJsonArray> advertisments();

// The picture of an advertisement's "icon": the image host, the 1280 × 720 fill transformation and
// the icon as one percent-encoded segment. Empty without a host or an icon.
QString advertismentImageUrl(const QString& icon);

} // namespace kiosk
