#pragma once
// What a scanned text is and what it leads to on the screen shown. Pure: the dispatcher
// (scan_dispatcher.h) reads the route once, asks these, then makes the requests.
//
// The text is taken as the scanner gives it (no trimming, no case change). Kinds, tested in order:
// a typed reference ("order", "ticket", "voucher", "loyalty" or "coupon", a colon, an identifier);
// a loyalty link (a "/"-part that is exactly "loyalty", or "loyalty" once in the text); an NFC
// identifier (8 or 14 characters, not all decimal digits); a product barcode (anything else).
// "NFC-like" is also a property of the first two kinds: it lets them through the login screens.

#include <QString>

enum class ScanKind { Reference, LoyaltyLink, Nfc, Barcode };

struct ScanCode
{
    ScanKind kind = ScanKind::Barcode;
    QString reference;  // the kind word of a typed reference, else empty
    QString identifier; // what is looked up: the reference's second part, the card, or the whole text
    bool nfcLike = false;
};

ScanCode parseScanCode(const QString& text);

// Route families, each a part of the route's name ("/nepting-login" is a login screen,
// "/order-payments" both an order screen and the payment screen).
bool isLoginRoute(const QString& route);
bool isOrderRoute(const QString& route);
bool isPaymentRoute(const QString& route);
bool isSettingsOrPlanningRoute(const QString& route);

enum class ScanOutcome {
    Ignored,           // a login screen and a text that is not NFC-like
    OpenOrder,         // the order becomes current, the stock is reloaded, "/order" opens
    TicketDialog,      // the ticket with its order
    VoucherDialog,     // the gift voucher
    CouponDialog,      // the coupon
    LoyaltyCardDialog, // the card, on an order screen
    LoyaltyLookupOnly, // the card is looked up; nothing opens on this screen
    BadgeLogin,        // the staff badge search, then its login dialog
    FireScanNfc,       // `ScanNfc`, no request
    AddProduct,        // barcode look-up, `ScanAddProduct`, then `ScanResult`
    StockDialog,       // barcode look-up, the stock-movement dialog, then `ScanResult`
    ResultOnly,        // no request, `ScanResult` only
};

ScanOutcome scanOutcome(const ScanCode& code, const QString& route);

// For test tables and logs.
const char* scanOutcomeName(ScanOutcome outcome);
