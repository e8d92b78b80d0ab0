#pragma once
// Loyalty cards in the order dialogs: the rules the card dialogs show and send (pure, tested as
// tables) and the requests behind their buttons. The card record is the server's map: "uuid",
// "full_name", "email", "phone", "address" {"street", "postal_code", "locality"}, "birthday",
// "points", "is_complet".

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace loyalty {

// The card number a scanned text carries: the last "/" segment of a link, else the text after a
// single "loyalty", else nothing; "loyalty:<number>" wins over both. A bare number gives the empty
// text (the scan dispatcher reads such a code as a product's barcode).
QString cardNumberFromScan(const QString& text);

// One line of the search list: the non-empty full name, e-mail and phone, then the address as
// "street postal_code locality" when any of its three parts is set, joined with " / ".
QString cardLine(const QJsonObject& card);

// The cards of a search answer whose "is_complet" is true; nothing for a refused or empty answer.
QJsonArray completeCards(const std::optional<QJsonValue>& answer);

// A card's number as the card dialogs title it: a blank after every run of three digits.
QString groupedNumber(const QJsonValue& uuid);

// The create form as typed.
struct CardForm
{
    bool addExistCard = false;
    QString reference, familyName, givenName, email, phone, birthday, street, postalCode, locality;
};

// Where and what the create form posts: "/loyalty-cards/assign" with "uuid" (the number without its
// blanks) when a physical card's number is given, else "/loyalty-cards/add" without it. The address
// goes under the literal keys "address.street", "address.postal_code", "address.locality"; a
// birthday typed "dd/MM/yyyy" goes as that day's midnight "yyyy-MM-dd HH:mm:ss.SSS", any other
// birthday text is left out.
struct CreateRequest
{
    QString path;
    QJsonObject body;
};
CreateRequest createRequest(const CardForm& form);

// Family name, given name and e-mail must be filled (the e-mail's form is not checked).
bool createFormComplete(const CardForm& form);

// The scanned card dialog's buttons besides close.
struct CardButtons
{
    bool apply = false;
    bool convert = false;
    bool remove = false;
    friend bool operator==(const CardButtons&, const CardButtons&) = default;
};
CardButtons cardButtons(bool canAdd, bool canRemove, qint64 points, const QString& conversionMode);

// The searched cards (complete ones only); an unanswered or refused search gives an empty list.
QCoro::Task<QJsonArray> searchCards(QString text);

// The create request's outcome: the new card's uuid, or the server's refusal text.
struct CreateOutcome
{
    bool accepted = false;
    QString uuid;
    QString error;
};
// Posts the request; an unanswered post is a refusal with an empty error (the client showed it).
QCoro::Task<CreateOutcome> createCard(CreateRequest request);

// Takes the card off the current order: POST {"uuid": null}; `LoyaltyCardUpdate` and a green
// "loyalty.removed" when accepted, the server's error in red otherwise.
QCoro::Task<void> removeCardFromOrder();

// Converts the card's points into a coupon and, when `applyVoucher`, puts it on the current order
// (the voucher request alone, no fetch). `LoyaltyCardUpdate` once when all asked for succeeded. A
// coupon made but refused on the order is logged and its reference shown in the red banner, so that
// it can still be typed as a code. `card` is the card as shown ("uuid", "points", "converted_amount"):
// the same card with the same points is the same conversion (see the request key).
QCoro::Task<void> convertPoints(QJsonObject card, bool applyVoucher);

} // namespace loyalty
