#include "core/net/checked_post.h"

#include "core/net/api_helper.h"
#include "core/ui_services.h"

#include <optional>

bool acceptedElseBanner(const ServerAnswer& answer, Argb color)
{
    if (answer.arrived() && !answer.accepted())
        alertBanner(answer.banner(), color);
    return answer.accepted();
}

QCoro::Task<ServerAnswer> checkedPost(QString path, QJsonValue body, Argb color)
{
    const std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
    const ServerAnswer read(answer);
    acceptedElseBanner(read, color);
    co_return read;
}
