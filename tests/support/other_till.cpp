#include "support/other_till.h"

#include "support/backend_process.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

OtherTill::OtherTill(BackendProcess& backend) : m_backend(backend)
{
    m_token = backend
                  .postJson(QStringLiteral("/api/v2/auth/token-pos"),
                            QJsonObject{{"username", "claire"}, {"code", "123456"}})["token"]
                  .toString();
}

QJsonObject OtherTill::request(const QByteArray& verb, const QString& path, const QJsonObject& body) const
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(m_backend.baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", "JWT " + m_token.toUtf8());
    request.setRawHeader("x-auth-type", "jwt");
    QNetworkReply* reply = verb == "GET" ? manager.get(request)
                                         : manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

QJsonObject OtherTill::order(const QString& orderId) const
{
    return request("GET", QStringLiteral("/api/v2/pos/orders/%1/fetch").arg(orderId));
}

namespace {
QString amountText(qint64 cents) { return QString::number(double(cents) / 100.0, 'f', 2); }
} // namespace

QString OtherTill::pay(const QString& orderId, qint64 cents, const QString& mode, const QString& status) const
{
    QJsonObject body{{"mode", mode},     {"amount", amountText(cents)}, {"on_site", true},
                     {"status", status}, {"balance", "credit"},         {"pos_serial_number", kSerial}};
    if (status == u"pending") {
        body.insert("provider", "nepting");
        body.insert("is_cardprint", false);
    }
    const QJsonObject answer = request("POST", QStringLiteral("/api/v2/orders/%1/payment-json").arg(orderId), body);
    return answer["payment"].toObject()["_id"].toString();
}

QString OtherTill::refund(const QString& orderId, const QString& paymentId, qint64 cents, const QString& mode,
                          const QString& status) const
{
    const QJsonObject body{{"mode", mode},
                           {"amount", amountText(cents)},
                           {"origin_payment", paymentId},
                           {"on_site", true},
                           {"balance", "debit"},
                           {"status", status},
                           {"pos_serial_number", kSerial}};
    const QJsonObject answer = request("POST", QStringLiteral("/api/v2/orders/%1/payment-json").arg(orderId), body);
    return answer["payment"].toObject()["_id"].toString();
}
