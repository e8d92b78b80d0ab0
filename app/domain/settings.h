#pragma once
// The organisation's settings and the device's own, one accessor per key with its default. The loader
// writes them into the config box (null when the server has no value); every screen and domain rule
// reads them here, so a flag has the same default everywhere. Flags are read by `flagOf`
// (core/json_path.h): true, false, "true", "false", 1, 0, "1", "0"; absent or anything else is the
// default given beside each accessor.

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

class Box;

namespace settings {

// The box the settings live in, for views that follow its changes.
Box& changes();

// "posActionAfterCardValidated": where to go once a cart is validated (a route name, "none"). Absent is
// "none".
QJsonValue actionAfterCardValidated();
// True when a validated cart leaves the screen as it is: the setting absent, not a text, or "none".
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
// "posOrderOnHoldAlert", false.
bool orderOnHoldAlert();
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
// "paymentStorageLocations": where the takings are put away, empty when absent.
QJsonArray paymentStorageLocations();
// "MODEL": the device model, empty when absent.
QString deviceModel();
// The small-screen terminal model ("A920" in "MODEL"), which has room for fewer columns and no badges.
bool isCompactTerminal();
// The current device's "pos_shortcut_enabled" (devices box): the payment shortcuts, true.
bool shortcutsEnabled();

} // namespace settings
