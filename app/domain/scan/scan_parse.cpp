#include "domain/scan/scan_parse.h"

#include <QStringList>

namespace {

using namespace Qt::StringLiterals;

bool allDecimalDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

bool isReferenceWord(const QString& word)
{
    return word == u"order" || word == u"ticket" || word == u"voucher" || word == u"loyalty" || word == u"coupon";
}

} // namespace

ScanCode parseScanCode(const QString& text)
{
    ScanCode code;
    code.nfcLike = (text.size() == 8 || text.size() == 14) && !allDecimalDigits(text);

    const QStringList parts = text.split(u':');
    if (parts.size() == 2 && isReferenceWord(parts[0])) {
        code.kind = ScanKind::Reference;
        code.reference = parts[0];
        code.identifier = parts[1];
        return code;
    }

    const QStringList segments = text.split(u'/');
    const bool linkPath = segments.size() > 1 && segments.contains(u"loyalty"_s);
    if (linkPath || text.count(u"loyalty"_s) == 1) {
        code.kind = ScanKind::LoyaltyLink;
        if (text.contains(u'/'))
            code.identifier = segments.last();
        else
            code.identifier = text.mid(text.indexOf(u"loyalty"_s) + 7);
        return code;
    }

    code.kind = code.nfcLike ? ScanKind::Nfc : ScanKind::Barcode;
    code.identifier = text;
    return code;
}

bool isLoginRoute(const QString& route) { return route.contains(u"login"); }
bool isOrderRoute(const QString& route) { return route.contains(u"order"); }
bool isPaymentRoute(const QString& route) { return route.contains(u"payment"); }
bool isSettingsOrPlanningRoute(const QString& route)
{
    return route.contains(u"settings") || route.contains(u"planning");
}

ScanOutcome scanOutcome(const ScanCode& code, const QString& route)
{
    // On the login screens only a badge (or what reads like one) may go on.
    if (!code.nfcLike && isLoginRoute(route))
        return ScanOutcome::Ignored;

    switch (code.kind) {
    case ScanKind::Reference:
        if (code.reference == u"order")
            return ScanOutcome::OpenOrder;
        if (code.reference == u"ticket")
            return ScanOutcome::TicketDialog;
        if (code.reference == u"voucher")
            return ScanOutcome::VoucherDialog;
        if (code.reference == u"coupon")
            return ScanOutcome::CouponDialog;
        [[fallthrough]]; // "loyalty"
    case ScanKind::LoyaltyLink:
        return isOrderRoute(route) ? ScanOutcome::LoyaltyCardDialog : ScanOutcome::LoyaltyLookupOnly;
    case ScanKind::Nfc:
        return isSettingsOrPlanningRoute(route) ? ScanOutcome::FireScanNfc : ScanOutcome::BadgeLogin;
    case ScanKind::Barcode:
        if (isPaymentRoute(route))
            return ScanOutcome::ResultOnly;
        return isOrderRoute(route) ? ScanOutcome::AddProduct : ScanOutcome::StockDialog;
    }
    return ScanOutcome::Ignored;
}

const char* scanOutcomeName(ScanOutcome outcome)
{
    switch (outcome) {
    case ScanOutcome::Ignored:
        return "ignored";
    case ScanOutcome::OpenOrder:
        return "open order";
    case ScanOutcome::TicketDialog:
        return "ticket dialog";
    case ScanOutcome::VoucherDialog:
        return "voucher dialog";
    case ScanOutcome::CouponDialog:
        return "coupon dialog";
    case ScanOutcome::LoyaltyCardDialog:
        return "loyalty-card dialog";
    case ScanOutcome::LoyaltyLookupOnly:
        return "loyalty look-up only";
    case ScanOutcome::BadgeLogin:
        return "badge login";
    case ScanOutcome::FireScanNfc:
        return "ScanNfc";
    case ScanOutcome::AddProduct:
        return "ScanAddProduct";
    case ScanOutcome::StockDialog:
        return "stock-movement dialog";
    case ScanOutcome::ResultOnly:
        return "ScanResult only";
    }
    return "?";
}
