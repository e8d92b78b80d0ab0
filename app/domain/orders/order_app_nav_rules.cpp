#include "domain/orders/order_app_nav_rules.h"

#include "core/json_path.h"
#include "domain/account.h"
#include "domain/orders/html_entities.h"

#include <QJsonArray>

namespace {

using namespace Qt::StringLiterals;

bool allowed(const QString& action) { return hasPermission(u"pos"_s, action); }

OrderAppNavMenuEntry divider() { return {}; }

} // namespace

QString orderCommentText(const QJsonObject& order)
{
    const QString observations = decodeHtmlEntities(getInString(order, u"observations"));
    if (!observations.isEmpty())
        return observations;
    return decodeHtmlEntities(getInString(order, u"public_observations"));
}

bool orderHasComment(const QJsonObject& order, Layout layout)
{
    if (!orderCommentText(order).isEmpty())
        return true;
    return layout == Layout::Large && order.value(u"has_comment"_s) == QJsonValue(true);
}

bool isWaitingPublicCart(const QJsonObject& order)
{
    const QJsonValue source = order.value(u"source"_s);
    const bool isPublic = source.isUndefined() || source.isNull() || source == QJsonValue(u"public"_s);
    const QJsonValue expires = order.value(u"expires_on"_s);
    return isPublic && !expires.isUndefined() && !expires.isNull();
}

bool orderIsRemovable(const QJsonObject& order, qint64 alreadyPaid)
{
    return order.value(u"locked"_s) != QJsonValue(true) && order.value(u"lines"_s).toArray().isEmpty()
           && alreadyPaid == 0;
}

QList<OrderAppNavMenuEntry> phoneOrderAppNavMenu(const OrderAppNavMenuContext& c)
{
    QList<OrderAppNavMenuEntry> menu{{u"comment"_s, u"general.comment"_s, c.orderHasComment}};
    if (allowed(u"addRefund"_s))
        menu << divider() << OrderAppNavMenuEntry{u"coupon_refund"_s, u"order.coupon_refund"_s};
    menu << divider() << OrderAppNavMenuEntry{u"barcode_scan"_s, u"scan.single"_s}
         << OrderAppNavMenuEntry{u"qrcode"_s, u"scan.qr_code"_s}
         << OrderAppNavMenuEntry{u"qrcode_kiosk"_s, u"scan.qr_code_kiosk"_s} << divider();
    if (c.hasTerminals)
        menu << OrderAppNavMenuEntry{u"send_to_device"_s, u"order.send_to_device"_s};
    menu << divider();
    if (!c.isPublicCart)
        menu << OrderAppNavMenuEntry{u"ticket"_s, u"order.ticket"_s}
             << OrderAppNavMenuEntry{u"proof"_s, u"order.proof"_s};
    menu << divider();
    if (!c.isPublicCart)
        menu << OrderAppNavMenuEntry{u"paymentLink"_s, u"order.payment_link"_s}
             << OrderAppNavMenuEntry{u"cart"_s, u"order.send_cart"_s};
    menu << divider();
    if (!c.isPublicCart)
        menu << OrderAppNavMenuEntry{u"notify"_s, u"order.notify"_s};
    menu << divider();
    if (c.canRemoveOrder && allowed(u"removeOrder"_s))
        menu << OrderAppNavMenuEntry{u"removeOrder"_s, u"order.remove"_s};
    return menu;
}

QList<OrderAppNavMenuEntry> largeOrderAppNavMenu(const OrderAppNavMenuContext& c)
{
    QList<OrderAppNavMenuEntry> menu{{u"barcode_scan"_s, u"scan.single"_s}};
    menu << divider() << OrderAppNavMenuEntry{u"qrcode"_s, u"scan.qr_code"_s}
         << OrderAppNavMenuEntry{u"qrcode_kiosk"_s, u"scan.qr_code_kiosk"_s} << divider();
    if (!c.automaticCast)
        menu << OrderAppNavMenuEntry{u"cast_order"_s, u"order.broadcast"_s, c.castShowsSummary};
    if (c.hasTerminals)
        menu << OrderAppNavMenuEntry{u"send_to_device"_s, u"order.send_to_device"_s};
    menu << divider();
    if (!c.isPublicCart)
        menu << OrderAppNavMenuEntry{u"paymentLink"_s, u"order.payment_link"_s}
             << OrderAppNavMenuEntry{u"cart"_s, u"order.send_cart"_s};
    menu << divider();
    if (!c.isPublicCart)
        menu << OrderAppNavMenuEntry{u"notify"_s, u"order.notify"_s};
    menu << divider();
    if (c.canRemoveOrder && allowed(u"removeOrder"_s))
        menu << OrderAppNavMenuEntry{u"removeOrder"_s, u"order.remove"_s};
    return menu;
}
