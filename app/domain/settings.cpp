#include "domain/settings.h"

#include "core/channels/display_manager.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/planning/calendar_layout.h"

using namespace Qt::StringLiterals;

namespace settings {

namespace {

QJsonValue value(const QString& key) { return configBox().get(key); }
bool flag(const QString& key, bool fallback) { return flagOf(value(key), fallback); }
QString text(const QString& key, const QString& fallback = QString())
{
    const QJsonValue v = value(key);
    return v.isString() && !v.toString().isEmpty() ? v.toString() : fallback;
}

} // namespace

Box& changes() { return configBox(); }

QJsonValue actionAfterCardValidated() { return value(u"posActionAfterCardValidated"_s); }
bool staysAfterCartValidation()
{
    // An unknown action stays, as "none" does.
    const QJsonValue action = actionAfterCardValidated();
    return !action.isString() || !routes::ofAction(action.toString());
}
bool sendProductsAfterCardValidation() { return flag(u"posSendProductsAfterCardValidation"_s, false); }
bool showResourceAfterOrderCreated() { return flag(u"posShowResourceAfterOrderCreated"_s, false); }
bool orderAutomaticCast() { return flag(u"posOrderAutomaticalCast"_s, false); }
bool displayProductName() { return flag(u"posDisplayProductName"_s, false); }
bool displayProductStock() { return flag(u"posDisplayProductStock"_s, true); }
bool buttonSoundEnabled() { return flag(u"posButtonSoundEnabled"_s, false); }
bool liveEnabled() { return flag(u"posLiveEnabled"_s, true); }
bool multipleTicketsValidation() { return flag(u"posMultipleTicketsValidationEnabled"_s, false); }
bool livePreparationEnabled() { return flag(u"posLivePreparationEnabled"_s, false); }
bool orderOnHoldAlert() { return flag(u"posOrderOnHoldAlert"_s, false); }
bool liveCurrentOrderEnabled() { return flag(u"posLiveCurrentOrderEnabled"_s, true); }
bool livePhysicalSpaceEnabled() { return flag(u"posLiveResourcePhysicalSpaceEnabled"_s, true); }
bool liveTableEnabled() { return flag(u"posLiveResourceTableEnabled"_s, true); }
bool floorPlanEnabled() { return flag(u"posFloorPlanEnabled"_s, false); }
QStringList liveDisplayOrder()
{
    QStringList order;
    for (const QJsonValue& entry : value(u"posLiveDisplayOrder"_s).toArray())
        order.append(jsonToText(entry));
    if (order.isEmpty())
        order = {u"current-orders"_s, u"resources-physical-space"_s, u"resources-table"_s};
    return order;
}
bool orderNoCustomerExitAllowed() { return flag(u"posOrderNoCustomerExitAllowed"_s, true); }
bool orderOnHoldExitAllowed() { return flag(u"posOrderOnHoldExitAllowed"_s, false); }
bool orderOverpaymentExitAllowed() { return flag(u"posOrderOverpaymentExitAllowed"_s, false); }
bool filterOwnOrder() { return flag(u"posFilterOwnOrder"_s, true); }
bool filterTodayOrder() { return flag(u"posFilterTodayOrder"_s, true); }
bool filterTodayOrderDate() { return flag(u"posFilterTodayOrderDate"_s, true); }
bool cardPrintEnabled() { return flag(u"posCardPrintEnabled"_s, false); }
bool paymentCustomerTicketEnabled() { return flag(u"posPaymentCustomerTicketEnabled"_s, false); }
bool paymentMerchantTicketEnabled() { return flag(u"posPaymentMerchantTicketEnabled"_s, false); }
QString actionAfterOrderPaid()
{
    const QJsonValue action = value(u"posActionAfterOrderPaid"_s);
    return action.isNull() || action.isUndefined() ? u"none"_s : action.toString();
}
bool sendProductsAfterOrderPaid() { return flag(u"posSendProductsAfterOrderPaid"_s, false); }
bool orderQrCodeTicketEnabled() { return flag(u"posOrderQrCodeTicketEnabled"_s, false); }
QString cashDefaultReturnsMode() { return text(u"posCashDefaultReturnsMode"_s, u"detail"_s); }
bool needRefreshPlanning() { return flag(u"needRefreshPlanning"_s, false); }
QString customerAskSourceList() { return text(u"customerAskSourceList"_s); }
QJsonArray resources() { return value(u"resources"_s).toArray(); }
QJsonArray accounts() { return value(u"accounts"_s).toArray(); }
QString version()
{
    const QJsonValue v = value(u"version"_s);
    return v.isString() || v.isDouble() ? jsonToText(v) : QString();
}
QString actionAfterLoggedIn() { return text(u"posActionAfterLoggedIn"_s); }
bool centralPrinterEnabled() { return flag(u"posCentralPrinterEnabled"_s, false); }
bool multipleTicketsValidationEnabled() { return flag(u"posMultipleTicketsValidationEnabled"_s, false); }
QString ticketStartText() { return text(u"posTicketStartText"_s); }
QString ticketEndText() { return text(u"posTicketEndText"_s); }
QString secondDisplayChoice() { return text(u"second_display_choice"_s, QString::fromUtf16(display::kFirstScreen)); }
QString publicKioskUrl()
{
    const QString url = text(u"publicKioskUrl"_s);
    return url.trimmed().isEmpty() ? QString() : url;
}
QJsonValue organization() { return value(u"organization"_s); }
QJsonArray members() { return value(u"members"_s).toArray(); }
bool bookingNfcTagEnabled() { return flag(u"posBookingNfcTagEnabled"_s, false); }
QString bookingNfcTagType() { return text(u"posBookingNfcTagType"_s); }
QJsonArray paymentStorageLocations() { return value(u"paymentStorageLocations"_s).toArray(); }
QString deviceModel() { return text(u"MODEL"_s); }
bool isCompactTerminal() { return deviceModel().contains(u"A920"); }
QString loyaltyCardConversionMode() { return text(u"loyaltyCardConversionMode"_s); }
bool shortcutsEnabled()
{
    return flagOf(getIn(devicesBox().get(u"current_device"_s), u"pos_shortcut_enabled", QJsonValue()), true);
}

QJsonValue defaultCalendarView() { return value(u"posDefaultCalendarView"_s); }
QJsonValue timelineCardByRow() { return value(u"posDefaultCalendarTimelineCardByRow"_s); }
QJsonValue departureInterval() { return value(u"posDefaultCalendarDepartureInterval"_s); }
void setNeedRefreshPlanning(bool stale) { configBox().put(u"needRefreshPlanning"_s, stale); }
CalendarSettings calendarSettings()
{
    return calendarSettingsFrom(value(u"posDefaultCalendarTimeIntervalWidth"_s),
                                value(u"posDefaultCalendarTimeIntervalHeight"_s),
                                value(u"posDefaultCalendarTimelineAppointmentHeight"_s),
                                value(u"posDefaultCalendarResourceViewSettingsSize"_s));
}

} // namespace settings

namespace settings {
bool floorPlanTabEnabled() { return value(u"posFloorPlanEnabled"_s) == QJsonValue(true); }
bool livePreparationSwitchEnabled() { return value(u"posLivePreparationEnabled"_s) == QJsonValue(true); }
QString zGenerationMethod() { return value(u"adminStatisticZGenerationMethod"_s).toString(); }
void setFullscreen(bool on) { configBox().put(u"fullscreen"_s, on); }
} // namespace settings
