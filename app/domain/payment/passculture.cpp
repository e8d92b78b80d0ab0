#include "domain/payment/passculture.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/act_outcome.h"
#include "core/net/api_helper.h"
#include "core/net/server_answer.h"
#include "core/numbers.h"
#include "core/ui_services.h"
#include "domain/order/order_payments.h"
#include "domain/payment/payment_status.h"

using namespace Qt::StringLiterals;

namespace {

// `acts`: the step uses the token up (validate, keep), so it goes once.
QCoro::Task<std::optional<QJsonValue>> passcultureGet(QString step, QString code, bool acts = false)
{
    QJsonObject query;
    query.insert(u"token"_s, code);
    const QString path = u"/payments/passculture/"_s + step;
    if (acts)
        co_return co_await getOnce(path, query);
    co_return co_await baseApi().get(path, query);
}

PassCultureAttempt ended(PassCultureAttempt::Outcome outcome, QString message = {}, QJsonObject unrecorded = {})
{
    PassCultureAttempt attempt;
    attempt.outcome = outcome;
    attempt.message = std::move(message);
    attempt.unrecordedMap = std::move(unrecorded);
    return attempt;
}

// Records a validated booking; its map comes back as unrecorded when the server did not take it.
QCoro::Task<PassCultureAttempt> record(QJsonObject map)
{
    QJsonObject posted = map;
    const std::optional<QJsonValue> answer = co_await addPaymentToOrder(posted);
    if (!answer)
        co_return ended(PassCultureAttempt::Outcome::NoAnswer, QString(), map);
    if (!ServerAnswer(*answer).accepted()) {
        const QString message = ServerAnswer(*answer).error();
        co_await processDialogPaymentStatus(false, message);
        co_return ended(PassCultureAttempt::Outcome::Refused, message, map);
    }
    co_await processDialogPaymentStatus(true, i18n(u"payment.payment_success"_s));
    PassCultureAttempt paid = ended(PassCultureAttempt::Outcome::Paid);
    paid.payment = posted;
    co_return paid;
}

} // namespace

QCoro::Task<std::optional<QJsonValue>> checkPasscultureToken(QString code)
{
    co_return co_await passcultureGet(u"check-token"_s, code);
}

QCoro::Task<std::optional<QJsonValue>> validatePasscultureToken(QString code)
{
    co_return co_await passcultureGet(u"validate-token"_s, code, true);
}

QCoro::Task<std::optional<QJsonValue>> keepPasscultureToken(QString code)
{
    co_return co_await passcultureGet(u"keep-token"_s, code, true);
}

std::optional<QString> passcultureCodeFromScan(const QString& scanned)
{
    if (!scanned.contains(u"TOKEN"_s))
        return std::nullopt;
    const qsizetype colon = scanned.lastIndexOf(u':');
    return colon < 0 ? scanned : scanned.mid(colon + 1);
}

qint64 passcultureTotalCents(double price, double quantity)
{
    return price == 0 ? 0 : centsTimesQuantity(price, quantity);
}

QString passcultureAmountText(qint64 totalCents) { return moneyTextWholeAsDigits(totalCents); }

QJsonObject buildPasscultureMap(const QString& code, qint64 totalCents, const QJsonObject& checkAnswer,
                                const QJsonObject& validateAnswer, const QJsonArray& paidLines)
{
    QJsonObject metadata;
    metadata.insert(u"token"_s, code);
    for (auto it = checkAnswer.begin(); it != checkAnswer.end(); ++it)
        metadata.insert(it.key(), it.value());
    for (auto it = validateAnswer.begin(); it != validateAnswer.end(); ++it)
        metadata.insert(it.key(), it.value());
    QJsonObject map;
    map.insert(u"mode"_s, u"passculture"_s);
    map.insert(u"amount"_s, passcultureAmountText(totalCents));
    map.insert(u"mode_reference"_s, code);
    map.insert(u"on_site"_s, true);
    map.insert(u"status"_s, u"captured"_s);
    map.insert(u"provider"_s, u"passculture"_s);
    map.insert(u"balance"_s, u"credit"_s);
    map.insert(u"metadata"_s, metadata);
    if (!paidLines.isEmpty())
        map.insert(u"origin_paid_lines"_s, paidLines);
    return map;
}

QCoro::Task<PassCultureAttempt> processPassCulture(QString code, QJsonArray paidLines, QJsonObject validated)
{
    if (code.isEmpty()) {
        alertBanner(u"Veuillez renseigner un code de réservation"_s, banner_colors::redAccent);
        co_return ended(PassCultureAttempt::Outcome::Empty);
    }
    // Already validated: the server has used the code up, so only the recording is tried again.
    if (!validated.isEmpty() && getIn(validated, u"metadata.token"_s).toString() == code)
        co_return co_await record(validated);

    QString message;
    const std::optional<QJsonValue> check = co_await checkPasscultureToken(code);
    if (!check)
        co_return ended(PassCultureAttempt::Outcome::NoAnswer);
    const QJsonObject checkAnswer = check->toObject();
    if (!ServerAnswer(checkAnswer).accepted()) {
        const QString error = ServerAnswer(checkAnswer).error();
        message = error == u"NO_PASSCULTURE" ? u"Aucun compte PassCulture n'est relié à 8morrow"_s : error;
        co_await processDialogPaymentStatus(false, message);
        co_return ended(PassCultureAttempt::Outcome::Refused, message);
    }
    const double price = numberOf(checkAnswer.value(u"price"_s), 0);
    const double quantity = checkAnswer.contains(u"quantity"_s) ? numberOf(checkAnswer.value(u"quantity"_s), 0) : 1;
    const qint64 total = passcultureTotalCents(price, quantity);
    if (total <= 0) {
        message = u"Le montant du pass ("_s + formatCents(total) + u") est erroné"_s;
        co_await processDialogPaymentStatus(false, message);
        co_return ended(PassCultureAttempt::Outcome::Refused, message);
    }
    const std::optional<QJsonValue> validate = co_await validatePasscultureToken(code);
    if (!validate)
        co_return ended(PassCultureAttempt::Outcome::NoAnswer);
    if (!ServerAnswer(*validate).accepted()) {
        const std::optional<QJsonValue> keep = co_await keepPasscultureToken(code);
        if (!keep)
            co_return ended(PassCultureAttempt::Outcome::NoAnswer);
        message = ServerAnswer(*keep).accepted() ? ServerAnswer(*validate).error() : ServerAnswer(*keep).error();
        co_await processDialogPaymentStatus(false, message);
        co_return ended(PassCultureAttempt::Outcome::Refused, message);
    }
    const QJsonObject map = buildPasscultureMap(code, total, checkAnswer, validate->toObject(), paidLines);
    co_return co_await record(map);
}
