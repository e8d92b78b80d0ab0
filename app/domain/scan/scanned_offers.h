#pragma once
// A scanned coupon or gift voucher: whether it can still be used (and why not), the texts of its dialog,
// whether the dialog may offer to apply it here, and the typed coupon code put on the order.
//
// Uses allowed ("max_redemptions"): a missing value counts as 1; a gift voucher's 0 allows any number
// (a coupon has no such form). A "times_redeemed" that is not a number reads 0. A record without a
// readable "end" never expires and shows "-" for its date. Dates are shown in Paris time.

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

struct OfferAvailability
{
    bool available = true;
    QString messageKey; // the reason when not available
};

// Used up first, then past its end.
OfferAvailability couponAvailability(const QJsonObject& coupon, const QDateTime& now);
OfferAvailability voucherAvailability(const QJsonObject& voucher, const QDateTime& now);

// The "end" as the locale writes a date ("yMd") in Paris, "-" when absent or unreadable.
QString offerEndText(const QJsonObject& record);
// "times_redeemed / max_redemptions" as the record gives them (a missing value shows nothing).
QString offerUsageText(const QJsonObject& record);
// "voucher.sent_on" and the Paris date and time, or "voucher.not_sent".
struct VoucherSentTexts
{
    QString caption;
    QString when; // empty when not sent
};
VoucherSentTexts voucherSentTexts(const QJsonObject& voucher);

// Whether a scanned coupon or voucher may be applied from its dialog: it is usable, the route is an
// order screen's, and a screen is there to apply it (one hears `DialogScanAddVoucher`).
bool scanApplyOffered(bool available);

// The code typed in the code entry, as typed (empty too), on the current order: `onSuccess` once the
// order took it, else one red banner with the server's error; nothing more when the request got no
// answer (the client has reported it).
QCoro::Task<void> addTypedCoupon(QString code, std::function<void()> onSuccess);
