#pragma once
// The organisation's settings and the device's own, one accessor per key with its default. The loader
// writes them into the config box (null when the server has no value); every screen and domain rule
// reads them here, so a flag has the same default everywhere. Flags are read by `flagOf`
// (core/json_path.h): true, false, "true", "false", 1, 0, "1", "0"; absent or anything else is the
// default given beside each accessor.

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

class Box;
struct CalendarSettings;

namespace settings {

// The box the settings live in, for views that follow its changes.
Box& changes();

// "posActionAfterCardValidated": where to go once a cart is validated (a route name, "none"). Absent is
// "none".
QJsonValue actionAfterCardValidated();
// True when a validated cart leaves the screen as it is: the setting absent, not a text, "none" or
// an action no route answers.
bool staysAfterCartValidation();
// "posSendProductsAfterCardValidation", false.
bool sendProductsAfterCardValidation();
// "posShowResourceAfterOrderCreated", false.
bool showResourceAfterOrderCreated();
// "posOrderAutomaticalCast", false.
bool orderAutomaticCast();
// "posDisplayProductName", false.
bool displayProductName();
// "posDisplayProductStock", true.
bool displayProductStock();
// "posButtonSoundEnabled", false.
bool buttonSoundEnabled();
// "posLiveEnabled", true.
bool liveEnabled();
// Whether the ticket scan offers to record every ticket of the order (false when absent).
bool multipleTicketsValidation();
// "posLivePreparationEnabled", false.
bool livePreparationEnabled();
// "posLivePreparationEnabled" as the live screen's waiting-preparation switch reads it: only a stored
// boolean true offers the switch.
bool livePreparationSwitchEnabled();
// "posOrderOnHoldAlert", false.
bool orderOnHoldAlert();
// The live screen's views: "posLiveCurrentOrderEnabled", "posLiveResourcePhysicalSpaceEnabled" and
// "posLiveResourceTableEnabled", true (absent, null or the empty text included); "posFloorPlanEnabled",
// false; "posLiveDisplayOrder", the order of its view buttons ("current-orders",
// "resources-physical-space", "resources-table" unless the setting is a list that is not empty).
bool liveCurrentOrderEnabled();
bool livePhysicalSpaceEnabled();
bool liveTableEnabled();
bool floorPlanEnabled();
QStringList liveDisplayOrder();
// "posOrderNoCustomerExitAllowed", true; "posOrderOnHoldExitAllowed" and
// "posOrderOverpaymentExitAllowed", false.
bool orderNoCustomerExitAllowed();
bool orderOnHoldExitAllowed();
bool orderOverpaymentExitAllowed();
// The order list's first filters: "posFilterOwnOrder" (this device's orders only),
// "posFilterTodayOrder" (played today), "posFilterTodayOrderDate" (made today); each true.
bool filterOwnOrder();
bool filterTodayOrder();
bool filterTodayOrderDate();
// "posCardPrintEnabled", false.
bool cardPrintEnabled();
// "posPaymentCustomerTicketEnabled" and "posPaymentMerchantTicketEnabled", false.
bool paymentCustomerTicketEnabled();
bool paymentMerchantTicketEnabled();
// "posActionAfterOrderPaid": what follows a settled order ("none", "dashboard", ...), "none" when absent.
QString actionAfterOrderPaid();
// "posSendProductsAfterOrderPaid" and "posOrderQrCodeTicketEnabled", false.
bool sendProductsAfterOrderPaid();
bool orderQrCodeTicketEnabled();
// "posCashDefaultReturnsMode": how the cash panel hands back change, "detail" when absent.
QString cashDefaultReturnsMode();
// "needRefreshPlanning": the planning changed on the server since it was shown, false.
bool needRefreshPlanning();
// "customerAskSourceList": the customer sources offered, as one text (empty when absent).
QString customerAskSourceList();
// "resources": the venue's resource records, empty when absent.
QJsonArray resources();
// "accounts": the staff accounts of the login grid, empty when absent.
QJsonArray accounts();
// "version": the configuration's version as text, empty when absent.
QString version();
// "posActionAfterLoggedIn": the screen a login opens ("goto_planning", "create_order"), empty when absent.
QString actionAfterLoggedIn();
// "posCentralPrinterEnabled": this device prints the lines other devices add, false.
bool centralPrinterEnabled();
// "posMultipleTicketsValidationEnabled": a line's tickets may be validated all at once, false.
bool multipleTicketsValidationEnabled();
// "posTicketStartText" and "posTicketEndText": the texts printed above and below a ticket, empty when
// absent.
QString ticketStartText();
QString ticketEndText();
// "second_display_choice": the customer display's screen, "first_screen" when absent or empty.
QString secondDisplayChoice();
// "publicKioskUrl": the kiosk's own address, empty when absent or blank.
QString publicKioskUrl();
// "organization": the organisation's record as the loader stored it (undefined when absent).
QJsonValue organization();
// "members": the organisation's staff records, empty when absent.
QJsonArray members();
// "posBookingNfcTagEnabled": the booking detail offers the NFC tags of its players, false (an empty
// text too).
bool bookingNfcTagEnabled();
// "posBookingNfcTagType": how the booking's NFC tags are given, "team" or per player; empty when absent.
QString bookingNfcTagType();
// "paymentStorageLocations": where the takings are put away, empty when absent.
QJsonArray paymentStorageLocations();
// "MODEL": the device model, empty when absent.
QString deviceModel();
// The small-screen terminal model ("A920" in "MODEL"), which has room for fewer columns and no badges.
bool isCompactTerminal();
// The current device's "pos_shortcut_enabled" (devices box): the payment shortcuts, true.
bool shortcutsEnabled();
// "loyaltyCardConversionMode": how a card's points become a coupon; only "total" offers it. Empty.
QString loyaltyCardConversionMode();

// "posDefaultCalendarView": the planning's view shown first; null when absent (the calendar).
QJsonValue defaultCalendarView();
// The large calendar's sizes: "posDefaultCalendarTimeIntervalWidth" and "…Height" (-1: the hours share
// what is visible), "posDefaultCalendarTimelineAppointmentHeight" (80), "posDefaultCalendarResourceViewSettingsSize"
// (75); a value that is no whole number counts as absent.
CalendarSettings calendarSettings();
// "posDefaultCalendarTimelineCardByRow" and "posDefaultCalendarDepartureInterval" as stored (null when
// absent); their rules are the planning views' (timelineCardsPerRow, departureIntervalMinutes).
QJsonValue timelineCardByRow();
QJsonValue departureInterval();
// Marks the planning as changed on the server ("needRefreshPlanning"), or clears the mark.
void setNeedRefreshPlanning(bool stale);

} // namespace settings

namespace settings {
// "posFloorPlanEnabled" as the settings menu reads it: only a stored boolean true offers the floor
// plans' tab (the live screen reads it as any flag, above).
bool floorPlanTabEnabled();
// "adminStatisticZGenerationMethod": how the day's Z ticket is made ("manual" lets the till close the
// day), empty when absent.
QString zGenerationMethod();
// "fullscreen": the desktop window's last chosen mode, stored when the user switches it.
void setFullscreen(bool on);
} // namespace settings
