#include "domain/live/kiosk_actions.h"

#include "core/colors.h"
#include "core/config/deployment_settings.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/ui_services.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace kiosk {

namespace {

QCoro::Task<bool> post(QString resourceId, QString suffix, QJsonObject body, QString doneKey)
{
    const QString path = apiPath({u"kiosk"_s, u"resources"_s, resourceId, suffix});
    const ServerAnswer answer(co_await baseApi().post(path, body));
    if (answer.accepted())
        alertBanner(i18n(doneKey), banner_colors::green600);
    else if (answer.arrived())
        alertBanner(i18n(u"general.error_occurred"_s), banner_colors::red);
    co_return answer.accepted();
}

} // namespace

QCoro::Task<bool> sendOrder(QString resourceId, QString orderId)
{
    const QJsonObject body{{u"orderId"_s, orderId}};
    co_return co_await post(resourceId, u"order-redirect"_s, body, u"general.send_done"_s);
}

QCoro::Task<bool> clear(QString resourceId)
{
    co_return co_await post(resourceId, u"order-clear"_s, QJsonObject(), u"general.disable_done"_s);
}

QCoro::Task<bool> sendMessage(QString resourceId, QString message)
{
    const QJsonObject body{{u"message"_s, message}};
    co_return co_await post(resourceId, u"send-message"_s, body, u"general.send_done"_s);
}

QCoro::Task<bool> broadcast(QString resourceId, QJsonObject advertisment)
{
    const QJsonObject body{{u"advertisment"_s, advertisment}};
    co_return co_await post(resourceId, u"advertisments"_s, body, u"general.broadcast_done"_s);
}

QCoro::Task<QJsonArray> advertisments()
{
    const QString path = u"/kiosk/advertisments/listing"_s;
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    // A list that is not one is reported like a failed request; either way no dialog opens.
    co_return answerList(answer, u"advertisments", path).value_or(QJsonArray());
}

QString advertismentImageUrl(const QString& icon)
{
    QString host = DeploymentSettings::current().imageHost;
    if (host.isEmpty() || icon.isEmpty())
        return {};
    while (host.endsWith(u'/'))
        host.chop(1);
    return host + u"/brackwell/image/upload/w_1280,h_720,c_fill/"_s
           + QString::fromLatin1(QUrl::toPercentEncoding(icon));
}

} // namespace kiosk
