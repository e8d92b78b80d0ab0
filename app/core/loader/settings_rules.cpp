#include "core/loader/settings_rules.h"

#include "core/json_path.h"
#include "core/net/http_client.h"
#include "core/store/box.h"

#include <QSet>

const QStringList& organisationSettingKeys()
{
    static const QStringList keys{
        QStringLiteral("timezone"),
        QStringLiteral("adminStatisticZGenerationMethod"),
        QStringLiteral("loyaltyCardConversionMode"),
        QStringLiteral("customerAskSourceList"),
        QStringLiteral("posMultipleTicketsValidationEnabled"),
        QStringLiteral("posDefaultCalendarTimeIntervalWidth"),
        QStringLiteral("posDefaultCalendarTimeIntervalHeight"),
        QStringLiteral("posDefaultCalendarTimelineAppointmentHeight"),
        QStringLiteral("posDefaultCalendarResourceViewSettingsSize"),
        QStringLiteral("posDefaultCalendarView"),
        QStringLiteral("posDefaultCalendarTimelineCardByRow"),
        QStringLiteral("posDefaultCalendarDepartureInterval"),
        QStringLiteral("posPaymentCustomerTicketEnabled"),
        QStringLiteral("posPaymentMerchantTicketEnabled"),
        QStringLiteral("posOrderQrCodeTicketEnabled"),
        QStringLiteral("posCentralPrinterEnabled"),
        QStringLiteral("posBookingNfcTagEnabled"),
        QStringLiteral("posBookingNfcTagType"),
        QStringLiteral("posTicketImage"),
        QStringLiteral("posTicketStartText"),
        QStringLiteral("posTicketEndText"),
        QStringLiteral("posFixedImage"),
        QStringLiteral("posCarouselImage"),
        QStringLiteral("posFilterTodayOrder"),
        QStringLiteral("posFilterTodayOrderDate"),
        QStringLiteral("posFilterOwnOrder"),
        QStringLiteral("posCardPrintEnabled"),
        QStringLiteral("posCashDefaultReturnsMode"),
        QStringLiteral("posButtonSoundEnabled"),
        QStringLiteral("posLiveEnabled"),
        QStringLiteral("posLiveCurrentOrderEnabled"),
        QStringLiteral("posLivePreparationEnabled"),
        QStringLiteral("posLiveResourcePhysicalSpaceEnabled"),
        QStringLiteral("posLiveResourceTableEnabled"),
        QStringLiteral("posLiveDisplayOrder"),
        QStringLiteral("posOrderAutomaticalCast"),
        QStringLiteral("posOrderOnHoldAlert"),
        QStringLiteral("posOrderOnHoldExitAllowed"),
        QStringLiteral("posOrderOverpaymentExitAllowed"),
        QStringLiteral("posOrderNoCustomerExitAllowed"),
        QStringLiteral("posShowResourceAfterOrderCreated"),
        QStringLiteral("posSendProductsAfterCardValidation"),
        QStringLiteral("posSendProductsAfterOrderPaid"),
        QStringLiteral("posActionAfterCardValidated"),
        QStringLiteral("posActionAfterLoggedIn"),
        QStringLiteral("posActionAfterOrderPaid"),
        QStringLiteral("posFloorPlanEnabled"),
        QStringLiteral("posUseGridIcon"),
        QStringLiteral("posDisplayProductName"),
        QStringLiteral("posDisplayProductStock"),
        QStringLiteral("publicKioskUrl"),
    };
    return keys;
}

const QStringList& defaultTrueSettingKeys()
{
    static const QStringList keys{
        QStringLiteral("posLiveEnabled"),
        QStringLiteral("posLiveCurrentOrderEnabled"),
        QStringLiteral("posOrderNoCustomerExitAllowed"),
        QStringLiteral("posLiveResourcePhysicalSpaceEnabled"),
        QStringLiteral("posLiveResourceTableEnabled"),
        QStringLiteral("posDisplayProductStock"),
    };
    return keys;
}

std::optional<QJsonValue> settingValueToWrite(const QString& key, const QJsonValue& value)
{
    const bool empty = value.isNull() || value.isUndefined() || (value.isString() && value.toString().isEmpty());
    if (empty && defaultTrueSettingKeys().contains(key))
        return QJsonValue(true);
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    // The key is one path segment: a key holding a dot must not be read as a nested path.
    return getIn(QJsonObject{{key, value}}, QStringList{key});
}

const QStringList& listSettingKeys()
{
    static const QStringList keys{QStringLiteral("posCarouselImage"), QStringLiteral("posLiveDisplayOrder")};
    return keys;
}

QString misfitSetting(const QJsonObject& answer)
{
    static const QSet<QString> known(organisationSettingKeys().begin(), organisationSettingKeys().end());
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        const QJsonValue value = it.value();
        if (!known.contains(it.key()) || value.isNull() || (value.isString() && value.toString().isEmpty()))
            continue;
        const bool list = listSettingKeys().contains(it.key());
        if (list && !value.isArray())
            return QStringLiteral("\"%1\" holds %2 where a list is expected").arg(it.key(), jsonTypeName(value));
        if (!list && (value.isArray() || value.isObject()))
            return QStringLiteral("\"%1\" holds %2 where a text, a number or a flag is expected")
                .arg(it.key(), jsonTypeName(value));
    }
    return {};
}

void writeSettings(Box& box, const QJsonObject& answer)
{
    // Only the setting keys: the config box also holds the configuration file's keys (server address,
    // API key) and the device identity, which no settings answer may overwrite.
    static const QSet<QString> known(organisationSettingKeys().begin(), organisationSettingKeys().end());
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        if (!known.contains(it.key()))
            continue;
        const std::optional<QJsonValue> value = settingValueToWrite(it.key(), it.value());
        if (value)
            box.put(it.key(), *value);
        else
            box.remove(it.key());
    }
}
