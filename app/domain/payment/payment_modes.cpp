#include "domain/payment/payment_modes.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"

#include <QJsonArray>

namespace {

using namespace Qt::StringLiterals;

template <typename Match>
std::optional<QJsonObject> lastMatch(Match match)
{
    std::optional<QJsonObject> found;
    for (const QJsonValue& entry : paymentModesBox().get(u"list"_s).toArray()) {
        const QJsonObject mode = entry.toObject();
        if (entry.isObject() && match(mode))
            found = mode;
    }
    return found;
}

bool textEquals(const QJsonValue& value, const QString& text) { return value.isString() && value.toString() == text; }

} // namespace

std::optional<QJsonObject> getPaymentMode(const QString& reference)
{
    return lastMatch([&](const QJsonObject& mode) { return textEquals(mode.value(u"reference"_s), reference); });
}

QString getPaymentModeName(const QString& referenceOrId)
{
    const std::optional<QJsonObject> mode = lastMatch([&](const QJsonObject& m) {
        return textEquals(m.value(u"reference"_s), referenceOrId) || textEquals(m.value(u"_id"_s), referenceOrId);
    });
    return mode ? mode->value(u"name"_s).toString() : QString();
}

QString getPaymentModeTranslated(const QString& reference)
{
    const std::optional<QJsonObject> mode = getPaymentMode(reference);
    if (!mode || mode->value(u"system"_s) != QJsonValue(true))
        return reference;
    QString key = reference;
    key.replace(u'-', u'_');
    return i18n(u"payment_mode.mode."_s + key);
}
