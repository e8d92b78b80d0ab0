// What a scanned text is (kind, identifier, NFC-like) and what it leads to on each family of screens.
#include "core/routing/routes.h"
#include "domain/scan/scan_parse.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const char* kindName(ScanKind kind)
{
    switch (kind) {
    case ScanKind::Reference:
        return "reference";
    case ScanKind::LoyaltyLink:
        return "loyalty link";
    case ScanKind::Nfc:
        return "nfc";
    case ScanKind::Barcode:
        return "barcode";
    }
    return "?";
}

struct KindCase
{
    const char* text;
    ScanKind kind;
    const char* reference;
    const char* identifier;
    bool nfcLike;
};

TEST(ScanParse, KindsIdentifiersAndTheNfcProperty)
{
    const KindCase cases[] = {
        {"order:C1002", ScanKind::Reference, "order", "C1002", false},
        {"order:ord_0001a5b0", ScanKind::Reference, "order", "ord_0001a5b0", false},
        {"ticket:T879B05A8", ScanKind::Reference, "ticket", "T879B05A8", false},
        {"voucher:GV-1", ScanKind::Reference, "voucher", "GV-1", false},
        // 8 characters, not all digits: a reference that also reads like a badge.
        {"coupon:X", ScanKind::Reference, "coupon", "X", true},
        {"loyalty:FID-0001", ScanKind::Reference, "loyalty", "FID-0001", false},
        // An unknown kind word, or two colons: not a typed reference.
        {"refund:AB12", ScanKind::Barcode, "", "refund:AB12", false},
        {"order:a:b", ScanKind::Barcode, "", "order:a:b", false},
        {"orde:a:b", ScanKind::Nfc, "", "orde:a:b", true},
        // Two colons with "loyalty" once: a loyalty link, the text after the word.
        {"loyalty:a:b", ScanKind::LoyaltyLink, "", ":a:b", false},
        {"https://shop.example/loyalty/0b6f7c1e", ScanKind::LoyaltyLink, "", "0b6f7c1e", false},
        {"https://shop.example/loyalty/", ScanKind::LoyaltyLink, "", "", false},
        {"myloyaltyCARD42", ScanKind::LoyaltyLink, "", "CARD42", false},
        // A "/"-path without a part "loyalty" and without the word once: not a link.
        {"https://shop.example/loyalty-cards/x/loyalty-cards", ScanKind::Barcode, "",
         "https://shop.example/loyalty-cards/x/loyalty-cards", false},
        {"04A1B2C3", ScanKind::Nfc, "", "04A1B2C3", true},
        {"04A1B2C3D4E5F6", ScanKind::Nfc, "", "04A1B2C3D4E5F6", true},
        {"12345678", ScanKind::Barcode, "", "12345678", false},
        {"12345678901234", ScanKind::Barcode, "", "12345678901234", false},
        {"3760000000001", ScanKind::Barcode, "", "3760000000001", false},
        {"04A1B2C", ScanKind::Barcode, "", "04A1B2C", false},
        {" 04A1B2C", ScanKind::Nfc, "", " 04A1B2C", true}, // taken as given: no trimming
    };
    for (const KindCase& c : cases) {
        const ScanCode code = parseScanCode(QString::fromUtf8(c.text));
        EXPECT_STREQ(kindName(code.kind), kindName(c.kind)) << c.text;
        EXPECT_EQ(code.reference, QString::fromUtf8(c.reference)) << c.text;
        EXPECT_EQ(code.identifier, QString::fromUtf8(c.identifier)) << c.text;
        EXPECT_EQ(code.nfcLike, c.nfcLike) << c.text;
    }
}

// One row per code, one column per family of screens.
struct OutcomeRow
{
    const char* text;
    ScanOutcome login, order, payment, settingsPlanning, other;
};

TEST(ScanParse, OutcomeByScreen)
{
    using O = ScanOutcome;
    const OutcomeRow rows[] = {
        {"order:C1002", O::Ignored, O::OpenOrder, O::OpenOrder, O::OpenOrder, O::OpenOrder},
        {"order:1", O::Ignored, O::OpenOrder, O::OpenOrder, O::OpenOrder, O::OpenOrder},
        {"ticket:T879B05A8", O::Ignored, O::TicketDialog, O::TicketDialog, O::TicketDialog, O::TicketDialog},
        {"voucher:GV-DEMO-5000", O::Ignored, O::VoucherDialog, O::VoucherDialog, O::VoucherDialog, O::VoucherDialog},
        {"coupon:WELCOME10", O::Ignored, O::CouponDialog, O::CouponDialog, O::CouponDialog, O::CouponDialog},
        // NFC-like references go through the login screens.
        {"coupon:X", O::CouponDialog, O::CouponDialog, O::CouponDialog, O::CouponDialog, O::CouponDialog},
        {"order:ab123456", O::OpenOrder, O::OpenOrder, O::OpenOrder, O::OpenOrder, O::OpenOrder},
        {"loyalty:FID-0001", O::Ignored, O::LoyaltyCardDialog, O::LoyaltyCardDialog, O::LoyaltyLookupOnly,
         O::LoyaltyLookupOnly},
        {"https://shop.example/loyalty/lc_emma", O::Ignored, O::LoyaltyCardDialog, O::LoyaltyCardDialog,
         O::LoyaltyLookupOnly, O::LoyaltyLookupOnly},
        {"04A1B2C3", O::BadgeLogin, O::BadgeLogin, O::BadgeLogin, O::FireScanNfc, O::BadgeLogin},
        {"04A1B2C3D4E5F6", O::BadgeLogin, O::BadgeLogin, O::BadgeLogin, O::FireScanNfc, O::BadgeLogin},
        {"3760000000001", O::Ignored, O::AddProduct, O::ResultOnly, O::StockDialog, O::StockDialog},
        {"12345678", O::Ignored, O::AddProduct, O::ResultOnly, O::StockDialog, O::StockDialog},
    };
    const QStringList login{routes::login, routes::neptingLogin};
    const QStringList order{routes::order, routes::orders, routes::orderCreate, routes::orderAddLines};
    const QStringList payment{routes::orderPayments};
    const QStringList settingsPlanning{routes::settings, routes::planning};
    const QStringList other{routes::dashboard, routes::live, routes::splash, routes::updateAvailable, QString()};
    for (const OutcomeRow& row : rows) {
        const ScanCode code = parseScanCode(QString::fromUtf8(row.text));
        const std::pair<const QStringList*, ScanOutcome> columns[] = {{&login, row.login},
                                                                      {&order, row.order},
                                                                      {&payment, row.payment},
                                                                      {&settingsPlanning, row.settingsPlanning},
                                                                      {&other, row.other}};
        for (const auto& [routesOf, expected] : columns) {
            for (const QString& route : *routesOf)
                EXPECT_STREQ(scanOutcomeName(scanOutcome(code, route)), scanOutcomeName(expected))
                    << row.text << " on \"" << route.toStdString() << '"';
        }
    }
}

TEST(ScanParse, RouteFamilies)
{
    EXPECT_TRUE(isLoginRoute(routes::neptingLogin));
    EXPECT_TRUE(isOrderRoute(routes::orderPayments));
    EXPECT_TRUE(isPaymentRoute(routes::orderPayments));
    EXPECT_FALSE(isPaymentRoute(routes::order));
    EXPECT_FALSE(isOrderRoute(routes::dashboard));
    EXPECT_TRUE(isSettingsOrPlanningRoute(routes::planning));
    EXPECT_FALSE(isSettingsOrPlanningRoute(routes::live));
}

} // namespace
