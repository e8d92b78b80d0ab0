#pragma once
// The cash register's rules without widgets or requests: typing and counting an amount, the check of a
// location's amounts kept in the order of its "amount_details", the cash float adjustment, the movement
// form's amount, the day a list of movements starts on, the business day of the close, the X ticket's
// payload, and the close of day's figures. Amounts are integer cents.

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace cash {

// ---- typing and counting ----

// Amounts typed take at most this many digits (9,999,999.99 €), so a digit text always fits an integer.
inline constexpr int kMaxAmountDigits = 9;

// The amount text after a key of the typing keypad: "C" empties it; a lone "0" is replaced by the next
// key; a key that would pass kMaxAmountDigits is ignored. "1","2","5","0" give "1250"; "00" then "5"
// give "005" (5 cents).
QString typeAmountKey(const QString& amount, const QString& key);
// The cents of an amount text; 0 when empty.
qint64 amountTextCents(const QString& amount);

// One denomination of the counting keyboard, in cents, with its label and place.
struct Denomination
{
    QString key;   // "5000"
    QString label; // "50 €"
    int column;
    int row;
};
const std::vector<Denomination>& denominations();

// The sum of a count map (denomination key in cents -> pieces); counts below 1 add nothing.
qint64 countedCents(const QJsonObject& counts);
// The count map after a plus or minus on `key`; a minus at 0 leaves it unchanged (and `changed` false).
QJsonObject stepCount(const QJsonObject& counts, const QString& key, int delta, bool* changed = nullptr);

// The state of the amount of one mode while it is entered (typed, or counted for "cash").
struct ModeAmount
{
    enum class Mode { Detail, Manual };
    QString amount; // digits of cents; empty: nothing yet
    QJsonObject counts;
    Mode mode = Mode::Detail;

    void type(const QString& key);
    void count(const QJsonObject& counts);
    void clear();      // "C": nothing typed, nothing counted
    void switchMode(); // between counting and typing; both start again
    QString validatedAmount() const { return amount.isEmpty() ? QStringLiteral("0") : amount; }
};

// ---- the check of a location's amounts ----

struct VerificationEntry
{
    QString mode;      // reference
    qint64 amount = 0; // what the location holds
    QString name;
    std::optional<qint64> newAmount; // counted; nothing until entered
    bool autoValidation = false;
    bool resetAmount = false;
    bool cashHasFloat = false;
    double cashFloat = 0;     // currency units, as configured
    QJsonValue floatLocation; // "_id" of the location that supplies or takes the float difference, or null
    QJsonObject details;

    QJsonObject toJson() const;
};

// The check's entries in the order of the location's "amount_details" (a repeated mode replaces the
// earlier entry in place). An auto-validated mode starts entered at its amount, 0 when it has none.
// `modes` are the payment-mode records (looked up by "reference"), `nameOf` gives a mode's name.
std::vector<VerificationEntry> buildVerification(const QJsonObject& location, const QJsonArray& modes);
// The map the server and the printer get, keyed by mode reference.
QJsonObject verificationMap(const std::vector<VerificationEntry>& entries);
// Every entry has its amount.
bool allEntered(const std::vector<VerificationEntry>& entries);

// The cash float step: whether cash is held, and the adjustment for the last entry with a float.
struct FloatAdjustment
{
    bool hasCash = false;
    bool hasFloat = false;
    qint64 counted = 0; // the float entry's counted cents
    double floatUnits = 0;
    qint64 difference = 0;    // float × 100 − counted: above 0 to add, else to remove
    QJsonValue otherLocation; // where the difference comes from or goes to
};
FloatAdjustment floatAdjustment(const std::vector<VerificationEntry>& entries);

// ---- movements ----

// A movement amount as typed: a decimal above 0 with at most two decimals, "," or "." as separator, at
// most kMaxAmountDigits digits before it. Gives its cents, or nothing.
std::optional<qint64> movementAmountCents(const QString& typed);
// The amount as the body carries it: the typed text with every "," made ".".
QString movementAmountText(const QString& typed);

// The date the movements list starts on: the last check's "created_on" as its text gives it, in UTC
// and never moved to the venue's day (a check at 23:30 UTC starts the list on that UTC date); without
// a check (or with one whose date cannot be read), the device's local date of `now`.
QDate movementsStartDay(const QJsonValue& lastHistory, const QDateTime& now);

// ---- X ticket ----

struct ProviderGroup
{
    std::optional<QString> provider; // nothing: payments without "provider" (a null key)
    QJsonArray payments;
};
struct PaymentGroups
{
    std::vector<std::pair<QString, QJsonArray>> byMode; // payments with no, null or empty provider
    std::vector<ProviderGroup> byProvider;              // every payment, by its provider
};
// Groups in the order of their first payment, payments in their order.
PaymentGroups groupPayments(const QJsonArray& payments);
// The groups as JSON maps: the null provider is written under "null" (a JSON map has no null key).
QJsonObject groupsByModeJson(const PaymentGroups& groups);
QJsonObject groupsByProviderJson(const PaymentGroups& groups);

// ---- close of day ----

// The Paris business day of `now`: the day starts when Paris clocks show 04:00, so 02:30 belongs to the
// day before, on every day of the year (23 and 25 hours long included).
QDate businessDay(const QDateTime& now);

// The translation key of an order's customer type.
QString customerTypeKey(const QJsonObject& order);

// The tiles of the day: five fixed modes, then "Autres" for every other mode when not zero. A "debit"
// subtracts. `key` is the mode reference, empty for "Autres".
struct DayTile
{
    QString key;
    QString title;
    qint64 cents = 0;
};
std::vector<DayTile> dayTiles(const QJsonArray& payments);

// The status shown for a day's payment: a captured debit is "refunded".
QString dayPaymentStatus(const QJsonObject& payment);

} // namespace cash

namespace cash {

// The movement dialog's form: the destination (every location but the source, the first chosen), the
// mode (none at first), the typed amount, the picked day (none until picked) and the description; then
// the confirmation step. Validating needs a mode, a picked day and an amount `movementAmountCents` reads.
struct MovementForm
{
    enum class Step { First, Last };

    MovementForm(const QJsonObject& source, const QJsonArray& locations, const QJsonArray& modes);

    QJsonObject source;
    QJsonArray locations;
    QStringList destinationIds; // every location's "_id" but the source's first occurrence, in list order
    QStringList modeReferences; // "" first, then every mode's "reference"
    QString destination;
    QString mode;
    QString amount;
    QString description;
    std::optional<QDate> day;
    Step step = Step::First;

    bool canValidate() const;
    // Moves to the confirmation when the form is complete.
    bool next();
    // The movement body (without "pos_serial_number", which the page adds).
    QJsonObject body() const;
    // The destination's drop-down text: its name, and "(<disabled>)" when it is disabled.
    QString destinationText(const QString& id, const QString& disabledWord) const;
};

} // namespace cash
