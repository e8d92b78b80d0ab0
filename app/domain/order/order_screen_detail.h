#pragma once
// What the order screen model and its two action parts (order_line_actions, order_screen_taps) share
// in reading the server's answers and the order. Not for other code.

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/ui_services.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <QCoroTask>

#include <optional>

namespace order_screen_detail {

inline bool truthy(const QJsonValue& value) { return value.isBool() && value.toBool(); }

// Whether the server took the request (an answer with "success" true).
inline bool succeeded(const std::optional<QJsonValue>& answer) { return answer && truthy(getIn(*answer, u"success")); }

// "general.error_occurred", a blank and the answer's "error", in red.
inline void errorBanner(const std::optional<QJsonValue>& answer)
{
    const QString error = answer ? getInString(*answer, u"error") : QString();
    alertBanner(i18n(QStringLiteral("general.error_occurred")) + u' ' + error, banner_colors::red);
}

inline QJsonArray orderLinesOf(const QJsonObject& order) { return order.value(QStringLiteral("lines")).toArray(); }

inline QCoro::Task<void> noChange() { co_return; }

} // namespace order_screen_detail
