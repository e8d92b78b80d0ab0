#include "domain/gift_vouchers/gift_voucher_search.h"

#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/server_answer.h"

using namespace Qt::StringLiterals;

QCoro::Task<std::optional<QJsonArray>> searchGiftVouchers(QString text)
{
    const QJsonObject query{{u"q"_s, text}};
    const std::optional<QJsonValue> answer = co_await baseApi().get(u"/gift-vouchers/search/json"_s, query);
    if (!answer)
        co_return std::nullopt;
    if (!ServerAnswer(answer).accepted())
        co_return QJsonArray();
    co_return getIn(*answer, u"vouchers", QJsonArray()).toArray();
}
