#pragma once
// A payment row's removal, decided on the payment as its row showed it. The row may be minutes old:
// meanwhile its card payment may have been approved on the terminal, its link paid by the customer,
// or another till may have settled or removed it. Removing a payment that was taken would leave the
// customer's money on no record and the order owing it again, so the order is read from the server
// first and the removal is posted only when the payment is still as the row showed it.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <QCoroTask>

// How the payment a row showed stands on the order as read.
enum class RowPayment {
    AsShown,    // same status, same amount: it may be removed
    Gone,       // no longer on the order
    Captured,   // taken since the row showed it
    Failed,     // failed since the row showed it
    Changed,    // another amount, or another status than the above
    Unreadable, // on the order, but without a whole amount in cents or a status
};

// Pure: the row's payment `shown` against the order's payments as read.
RowPayment rowPaymentNow(const QJsonObject& shown, const QJsonArray& paymentsNow);
// The cashier's words for a removal not made (empty for `AsShown`); `now` is the payment as read, when
// it is on the order.
QString removalRefusalText(RowPayment state, const QJsonObject& shown, const QJsonObject& now);

// The removal of `shown` from the current order: reads the order (`readOrderPayments`, the one strict
// read), then posts ".../payments/<id>/remove" only when the payment is as shown. Otherwise nothing is
// posted, the order is fetched into the boxes so that every screen shows it as it stands, and a red
// banner says why. A removal the server does not take (another till removed the payment between the
// read and the post: "Paiement introuvable") shows the answer's "error" in a red banner and the order
// is fetched the same way. An order that could not be read (the read told why), or another order that
// became the current one meanwhile, posts nothing either. Gives whether the removal was posted and
// accepted. The read is logged as "POS: Payment removal read".
QCoro::Task<bool> removePaymentAsShown(QJsonObject shown);
