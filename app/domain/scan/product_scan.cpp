#include "domain/scan/product_scan.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/ui_services.h"

using namespace Qt::StringLiterals;

DialogProductScanState::DialogProductScanState(QJsonObject product, QObject* parent)
    : QObject(parent), m_product(std::move(product))
{}

QString DialogProductScanState::productName() const { return jsonToText(getIn(m_product, u"name")); }

void DialogProductScanState::setStockMovementType(const QString& type)
{
    if (type != u"in" && type != u"out" && type != u"diff")
        return;
    m_type = type;
    Q_EMIT changed();
}

void DialogProductScanState::pressKey(const QString& key)
{
    if (key.size() != 1 || !key.at(0).isDigit())
        return;
    // The first digit replaces the initial 0 (a 0 on "0" leaves "0"); past nine digits a key does nothing.
    if (m_quantity == u"0")
        m_quantity = key;
    else if (m_quantity.size() < kMaxDigits)
        m_quantity += key;
    else
        return;
    Q_EMIT changed();
}

void DialogProductScanState::clear()
{
    m_quantity = u"0"_s;
    Q_EMIT changed();
}

QJsonObject DialogProductScanState::body() const
{
    // Nine digits at most: always a whole number well inside what a double holds exactly.
    return QJsonObject{{u"type"_s, m_type}, {u"quantity"_s, m_quantity.toLongLong()}, {u"description"_s, m_comment}};
}

QCoro::Task<void> addStockMovement(QString productId, QJsonObject body)
{
    const QString path = apiPath({u"pos"_s, u"products"_s, productId, u"stock-movements"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
    if (!answer)
        co_return; // reported by the client
    const ServerAnswer read(*answer);
    if (read.accepted())
        alertBanner(i18n(u"stock.movement_added"_s), banner_colors::green600);
    else
        alertBanner(jsonToText(getIn(*answer, u"error")), banner_colors::red);
}
