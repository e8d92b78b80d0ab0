#include "domain/orders/order_app_nav_actions.h"

#include "core/channels/channel_errors.h"
#include "core/channels/display_manager.h"
#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/hardware/printer_channel.h"
#include "core/hardware/printer_status.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/settings.h"

#include <QVariant>

#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;

QString configText(const QString& key)
{
    const QJsonValue value = configBox().get(key);
    return value.isString() ? value.toString() : QString();
}

QJsonObject currentOrder()
{
    const QJsonValue order = orderBox().get(u"order"_s);
    return order.isObject() ? order.toObject() : QJsonObject();
}

bool hasInvoices() { return !orderBox().get(u"invoices"_s).toArray().isEmpty(); }

} // namespace

QJsonObject orderTicketPrintMap(const QJsonObject& order, const QJsonValue& organization, const QString& startText,
                                const QString& endText, const QString& deviceModel)
{
    return QJsonObject{
        {u"selectedLines"_s, order.value(u"lines"_s).isArray() ? order.value(u"lines"_s) : QJsonArray()},
        {u"organization"_s, organization},
        {u"startText"_s, startText},
        {u"endText"_s, endText},
        {u"order"_s, order},
        {u"orderCreatedOn"_s, dayAndTimeText(order.value(u"created_on"_s).toString())},
        {u"orderPlayDate"_s, dayAndTimeText(order.value(u"play_date"_s).toString())},
        {u"customerName"_s, getInString(order, u"customer.user.name.full")},
        {u"deviceModel"_s, deviceModel},
        {u"loyaltyCard"_s, QJsonValue::Null},
        {u"loyaltyCardMovement"_s, QJsonValue::Null},
    };
}

QCoro::Task<void> printOrderTicket()
{
    const QJsonValue organization = settings::organization();
    const QJsonObject order = currentOrder();
    const QString model = configText(u"MODEL"_s);
    const QJsonArray lines = order.value(u"lines"_s).toArray();
    const QString startText = settings::ticketStartText();
    const QString endText = settings::ticketEndText();

    if (isApiPrinter()) {
        const QString path = apiPath({u"pool-printers"_s, printerReference(), u"print-order-ticket"_s});
        const QJsonObject body{{u"startText"_s, startText},
                               {u"endText"_s, endText},
                               {u"order"_s, order.value(u"_id"_s)},
                               {u"lines"_s, lines}};
        const std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
        // The pool prints out of sight: the cashier is told it took the ticket, or why it did not.
        // No answer at all has already been reported by the client.
        const ServerAnswer read(answer);
        if (read.accepted())
            alertBanner(i18n(u"general.print_in_progress"_s), banner_colors::green);
        else if (read.refused())
            alertBanner(read.error(), banner_colors::red);
        co_return;
    }

    // A till without a printer channel (a desktop) answers with a failure: it is shown like any other
    // printer that is not ready.
    QString status;
    try {
        const QVariant answer = co_await printer_channel::getPrinterStatus();
        status = answer.toString();
    } catch (const std::exception& error) {
        status = QString::fromUtf8(error.what());
    }
    if (!status.contains(u"Success"_s)) {
        alertBanner(status, banner_colors::red);
        co_return;
    }
    if (lines.isEmpty())
        co_return;

    QJsonObject map = orderTicketPrintMap(order, organization, startText, endText, model);
    // The order carries its card as a map (the card's uuid and reference) or, from older records, the
    // card's key alone.
    const QJsonValue card = order.value(u"loyalty_card"_s);
    const QString cardKey = card.isObject() ? jsonToText(getIn(card, u"uuid", getIn(card, u"_id"))) : jsonToText(card);
    if (!card.isUndefined() && !card.isNull() && !cardKey.isEmpty()) {
        const QString path = apiPath({u"loyalty-cards"_s, cardKey, u"movements"_s, getInString(order, u"uuid")});
        const std::optional<QJsonValue> answer = co_await baseApi().get(path);
        if (ServerAnswer(answer).accepted()) {
            map.insert(u"loyaltyCard"_s, getIn(*answer, u"loyaltyCard", QJsonValue::Null));
            map.insert(u"loyaltyCardMovement"_s, getIn(*answer, u"movements", QJsonValue::Null));
        }
    }
    bool printed = true;
    QString failure;
    try {
        co_await printer_channel::print(map.toVariantMap());
    } catch (const std::exception& error) {
        printed = false;
        failure = QString::fromUtf8(error.what());
    }
    if (printed)
        alertBanner(i18n(u"general.print_in_progress"_s), banner_colors::green);
    else
        alertBanner(failure, banner_colors::red);
}

QCoro::Task<bool> ensureOrderInvoice()
{
    if (!hasInvoices() && hasPermission(u"pos"_s, u"addInvoice"_s)) {
        const QJsonObject order = currentOrder();
        const QString orderId = jsonToText(order.value(u"_id"_s));
        const QString path = apiPath({u"orders"_s, orderId, u"invoice"_s});
        const QJsonObject body{{u"amount_charged"_s, centsOf(getIn(order, u"amount_charged", QJsonValue()))}};
        const std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
        if (const ServerAnswer read(answer); read.refused()) {
            alertBanner(read.error(), banner_colors::red);
            co_return false;
        }
        const QString currentId = jsonToText(orderBox().get(u"id"_s));
        co_await fetchOrder(currentId);
    }
    co_return hasInvoices();
}

QCoro::Task<bool> removeOrderFromBar(QString orderId)
{
    const std::optional<QJsonValue> answer = co_await removeOrder(orderId);
    // No answer: the failure was reported and the order may still be there.
    if (!answer)
        co_return false;
    if (const ServerAnswer read(answer); !read.accepted()) {
        alertBanner(read.error(), banner_colors::red);
        co_return false;
    }
    uiServices().navigate(routes::dashboard);
    co_return true;
}

bool customerDisplayShowsOrder()
{
    return DisplayManagerHelper::instance().lastMethod() == QString::fromUtf16(display::kOrderResume);
}

QCoro::Task<void> toggleOrderOnCustomerDisplay()
{
    if (customerDisplayShowsOrder()) {
        co_await DisplayManagerHelper::instance().initSecondScreen();
        co_return;
    }
    DisplayManagerHelper::instance().showOrderResume(currentOrder());
}
