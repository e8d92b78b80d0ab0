#include "domain/cash_register/cash_register_models.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/hardware/printer_channel.h"
#include "core/hardware/printer_status.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/act_outcome.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/checked_post.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/lookups.h"
#include "domain/order/acts_in_doubt.h"
#include "domain/settings.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace cash {

namespace {

QString dayText(QDate day) { return day.toString(u"yyyy-MM-dd"_s); }
QString nowText(const QDateTime& now) { return formatSkeleton(now, u"yMd") + u' ' + formatSkeleton(now, u"jm"); }
QJsonValue serialNumber() { return configBox().get(u"SN"_s); }

QString locationPath(const QString& id, const QString& tail)
{
    return apiPath({u"pos"_s, u"payment-storage"_s, u"locations"_s, id, tail});
}

} // namespace

QCoro::Task<void> printVerification(QJsonObject payments, QString observations)
{
    const QString status = co_await checkPrinterStatus();
    if (!status.contains(u"Success"_s))
        co_return;
    if (isApiPrinter()) {
        const QString path = apiPath({u"pool-printers"_s, printerReference(), u"print-location-amounts"_s});
        const QJsonObject body{{u"payments"_s, payments}, {u"observations"_s, observations}};
        co_await baseApi().post(path, body);
        co_return;
    }
    PrintLocationAmountsArgs args;
    args.payments = payments;
    args.observations = observations;
    args.nowDateTime = nowText(appclock::now());
    args.organization = settings::organization();
    try {
        co_await printer_channel::printLocationAmounts(args);
    } catch (const std::exception&) {
        // The printer's own failures are not the check's: it is recorded already.
    }
}

// ---- actions page ----

PaymentLocationActions::PaymentLocationActions(QObject* parent)
    : QObject(parent), m_locations(settings::paymentStorageLocations())
{}

QString PaymentLocationActions::locationId() const { return m_location.value(u"_id"_s).toString(); }

void PaymentLocationActions::setView(View view)
{
    m_view = view;
    emit changed();
}

void PaymentLocationActions::start()
{
    const QJsonValue own = configBox().get(u"paymentStorageLocation"_s);
    QJsonValue first = getStorageLocation(getIn(own, u"_id", QJsonValue()));
    if (!first.isObject() && !m_locations.isEmpty())
        first = m_locations.first();
    // Without a list the device's own record is still a location to show.
    if (!first.isObject() && own.isObject() && !own.toObject().value(u"_id"_s).toString().isEmpty())
        first = own;
    if (!first.isObject()) {
        setView(View::NoLocation);
        return;
    }
    fireAndForget(refetchState(first.toObject()), "cash register: first location");
}

void PaymentLocationActions::retry()
{
    if (m_location.isEmpty()) {
        setView(View::Loading);
        fireAndForget(refetchState(m_asked), "cash register: location again");
    } else {
        fireAndForget(loadMovements(), "cash register: movements again");
    }
}

void PaymentLocationActions::choose(const QString& id)
{
    const QJsonValue chosen = getStorageLocation(id);
    if (chosen.isObject())
        fireAndForget(refetchState(chosen.toObject()), "cash register: chosen location");
}

QCoro::Task<void> PaymentLocationActions::refetchState(std::optional<QJsonObject> location)
{
    QPointer<PaymentLocationActions> self(this);
    const QString id = location ? location->value(u"_id"_s).toString() : locationId();
    if (id.isEmpty())
        co_return;
    if (location)
        m_asked = *location;
    const QString path = apiPath({u"pos"_s, u"payment-storage"_s, u"location"_s, id});
    const std::optional<QJsonValue> raw = co_await baseApi().get(path);
    if (!self)
        co_return;
    const ServerAnswer answer(raw);
    if (answer.refused()) {
        alertBanner(answer.error(), banner_colors::red);
        co_return;
    }
    // A location that is not a map (reported once) is no answer either.
    const std::optional<QJsonObject> fresh =
        answer.accepted() ? answerMap(raw, u"paymentStorageLocation", path) : std::nullopt;
    if (!fresh) {
        // Nothing shown yet and no answer: say so, with a retry, rather than load for ever.
        if (m_location.isEmpty() && (!answer.arrived() || answer.accepted()))
            setView(View::Failed);
        co_return;
    }
    m_location = *fresh;
    m_lastHistory = getIn(answer.json(), u"lastHistory", QJsonValue());
    m_amount = centsOf(m_location.value(u"amount"_s), 0);
    co_await loadMovements();
}

QCoro::Task<void> PaymentLocationActions::loadMovements()
{
    QPointer<PaymentLocationActions> self(this);
    const LoadTag::Tag load = m_movementsLoad.next();
    const QDate start = movementsStartDay(m_lastHistory, appclock::now());
    m_start = start;
    setView(View::Loading);
    const QString path = locationPath(locationId(), u"movements"_s) + u"/"_s;
    const QJsonObject query{{u"start"_s, dayText(start)}};
    const std::optional<QJsonValue> raw = co_await baseApi().get(path, query);
    if (!self || !m_movementsLoad.isCurrent(load))
        co_return;
    // No answer, or movements that are not a list (reported once): the failure and its retry, the
    // movements shown before kept.
    const std::optional<QJsonArray> movements = answerList(raw, u"movements", path);
    if (!movements) {
        setView(View::Failed);
        co_return;
    }
    settleRegisterRead(locationId(), *movements);
    m_movements = *movements;
    setView(View::Ready);
}

namespace {

// Reads the location's movements since `start` (each read settles the movements in doubt it shows);
// nothing when the read failed.
QCoro::Task<std::optional<QJsonArray>> readMovements(QString location, QDate start)
{
    const QString path = locationPath(location, u"movements"_s) + u"/"_s;
    QJsonObject query;
    query.insert(u"start"_s, dayText(start));
    const std::optional<QJsonValue> raw = co_await baseApi().get(path, query);
    std::optional<QJsonArray> movements = answerList(raw, u"movements", path);
    if (movements)
        settleRegisterRead(location, *movements);
    co_return movements;
}

} // namespace

QCoro::Task<MovementPosted> PaymentLocationActions::postMovement(QJsonObject body)
{
    QPointer<PaymentLocationActions> self(this);
    body.insert(u"pos_serial_number"_s, serialNumber());
    const QString location = locationId();
    const QDate start = m_start.isValid() ? m_start : movementsStartDay(m_lastHistory, appclock::now());
    const ScopeRead read = [location, start]() -> QCoro::Task<bool> {
        const std::optional<QJsonArray> movements = co_await readMovements(location, start);
        co_return movements.has_value();
    };
    Act act{.kind = ActKind::Movement,
            .scope = registerScope(location),
            .path = locationPath(location, u"movements"_s),
            .body = body,
            .before = recordBefore(ActKind::Movement, QJsonObject{{u"movements"_s, m_movements}}),
            .words = i18n(u"lost_answer.what.movement"_s,
                          {{u"amount"_s, formatCents(centsFromJson(body.value(u"amount"_s)).value_or(0))}})};
    const ActResult done = co_await postAct(std::move(act), read);
    const bool toCheck = done.end == ActEnd::ToCheck;
    std::optional<QJsonValue> given = done.answer;
    if (toCheck)
        given.reset();
    const MovementPosted posted{ServerAnswer(given), toCheck};
    if (!self)
        co_return posted;
    if (posted.answer.refused())
        alertBanner(posted.answer.error(), banner_colors::red);
    // The dialog closes on the answer; the page loads the location and its movements behind it.
    if (posted.answer.accepted())
        fireAndForget(refetchState(), "cash register: after a movement");
    co_return posted;
}

QCoro::Task<ServerAnswer> PaymentLocationActions::postVerification(QJsonObject amountDetails, QString observations)
{
    QPointer<PaymentLocationActions> self(this);
    const QJsonObject body{{u"amount_details"_s, amountDetails}, {u"observations"_s, observations}};
    const QByteArray key = m_checkKeys.keyFor(body);
    const std::optional<QJsonValue> raw =
        co_await baseApi().post(locationPath(locationId(), u"amount-details"_s), body, {}, requestKeyHeader(key));
    const ServerAnswer answer(raw);
    if (!self)
        co_return answer;
    m_checkKeys.settled(body, answer.arrived());
    if (answer.refused())
        alertBanner(answer.error(), banner_colors::red);
    if (!answer.accepted())
        co_return answer;
    // Recorded: printed, then the dialog closes while the page loads the location again.
    co_await printVerification(amountDetails, observations);
    if (self)
        fireAndForget(refetchState(), "cash register: after a check");
    co_return answer;
}

std::vector<std::pair<QString, QString>> PaymentLocationActions::dropdownItems() const
{
    std::vector<std::pair<QString, QString>> items;
    for (const QJsonValue& l : m_locations) {
        const QJsonObject location = l.toObject();
        QString text = location.value(u"name"_s).toString();
        if (!flagOf(location.value(u"enabled"_s), true))
            text += u" (Désactivée)"_s;
        items.push_back({location.value(u"_id"_s).toString(), text});
    }
    if (items.empty() && !m_location.isEmpty())
        items.push_back({locationId(), m_location.value(u"name"_s).toString()});
    return items;
}

// ---- X ticket ----

QJsonObject xTicketPayload(const QJsonObject& listing, const QJsonValue& organization, const QString& deviceModel,
                           const QString& accountName, const QDateTime& now)
{
    const PaymentGroups groups = groupPayments(listing.value(u"payments"_s).toArray());
    return {{u"nowDateTime"_s, nowText(now)},
            {u"groupByMode"_s, groupsByModeJson(groups)},
            {u"groupByProviders"_s, groupsByProviderJson(groups)},
            {u"amountByMode"_s, listing.value(u"amountByMode"_s)},
            {u"amountByProviders"_s, listing.value(u"amountByProviders"_s)},
            {u"organization"_s, organization},
            {u"deviceModel"_s, deviceModel},
            {u"accountName"_s, accountName}};
}

XTicketModel::XTicketModel(PdfSink sink, QObject* parent)
    : QObject(parent), m_sink(std::move(sink)), m_date(appclock::now().toTimeZone(parisZone()).date())
{}

void XTicketModel::setSelectedDate(QDate date)
{
    m_date = date;
    emit changed();
}

void XTicketModel::setFilterOwn(bool own)
{
    m_filterOwn = own;
    emit changed();
}

void XTicketModel::busy(bool on)
{
    m_loading += on ? 1 : -1;
    emit changed();
}

QJsonValue XTicketModel::serial() const { return m_filterOwn ? serialNumber() : QJsonValue(); }

QCoro::Task<void> XTicketModel::printXTicket()
{
    QPointer<XTicketModel> self(this);
    busy(true);
    const QString day = dayText(m_date);
    const QString status = co_await checkPrinterStatus();
    if (!self)
        co_return;
    if (!status.contains(u"Success"_s)) {
        busy(false);
        co_return;
    }
    if (isApiPrinter()) {
        const QString path = apiPath({u"pool-printers"_s, printerReference(), u"print-x-ticket"_s});
        const QJsonObject body{{u"pos_serial_number"_s, serial()}, {u"start"_s, day}, {u"end"_s, day}};
        const std::optional<QJsonValue> raw = co_await baseApi().post(path, body);
        const ServerAnswer answer(raw);
        if (!self)
            co_return;
        if (answer.accepted())
            alertBanner(i18n(u"general.print_in_progress"_s), banner_colors::green);
        else if (answer.arrived())
            alertBanner(answer.error(), banner_colors::red);
        busy(false);
        co_return;
    }
    const QJsonObject query{{u"status"_s, u"captured"_s},
                            {u"pos_serial_number"_s, m_filterOwn ? serialNumber().toString() : QString()},
                            {u"start"_s, day},
                            {u"end"_s, day}};
    const QString listingPath = apiPath({u"payments"_s, u"listing"_s});
    const std::optional<QJsonValue> listing = co_await baseApi().get(listingPath, query);
    const ServerAnswer answer(listing);
    if (!self)
        co_return;
    // An X ticket of payments that are not a list would print a day without takings.
    if (answer.accepted() && !answerList(listing, u"payments", listingPath)) {
        busy(false);
        co_return;
    }
    if (answer.accepted()) {
        alertBanner(i18n(u"general.print_in_progress"_s), banner_colors::green);
        const QJsonObject payload =
            xTicketPayload(answer.json().toObject(), settings::organization(), settings::deviceModel(),
                           getInString(accountBox().get(u"user"_s), u"user.name.full"), appclock::now());
        PrintXTicketArgs args;
        args.nowDateTime = payload.value(u"nowDateTime"_s).toString();
        args.amountByMode = payload.value(u"amountByMode"_s);
        args.amountByProviders = payload.value(u"amountByProviders"_s);
        args.organization = payload.value(u"organization"_s);
        args.deviceModel = payload.value(u"deviceModel"_s).toString();
        args.accountName = payload.value(u"accountName"_s).toString();
        args.groupByMode = payload.value(u"groupByMode"_s);
        // On the channel a payment without "provider" goes under a null key, not the text "null".
        QList<std::pair<std::optional<QString>, QJsonValue>> byProvider;
        for (const ProviderGroup& group : groupPayments(answer.json()[u"payments"].toArray()).byProvider)
            byProvider.append({group.provider, group.payments});
        args.groupByProviders = std::move(byProvider);
        try {
            co_await printer_channel::printXTicket(args);
        } catch (const std::exception&) {}
    } else if (answer.arrived()) {
        alertBanner(answer.error(), banner_colors::red);
    }
    if (self)
        busy(false);
}

QCoro::Task<void> XTicketModel::pdf(QString path, QJsonObject query, QString title)
{
    QPointer<XTicketModel> self(this);
    busy(true);
    const std::optional<QByteArray> bytes = co_await baseApi().getBytes(path, query);
    if (!self)
        co_return;
    if (bytes && m_sink)
        co_await m_sink(*bytes, title);
    if (self)
        busy(false);
}

QCoro::Task<void> XTicketModel::pdfPayments()
{
    const QJsonObject query{{u"pos_serial_number"_s, m_filterOwn ? serialNumber().toString() : QString()},
                            {u"date"_s, dayText(m_date)}};
    return pdf(apiPath({u"statistics"_s, u"accounting"_s, u"x"_s, u"day"_s, u"payments"_s}), query,
               i18n(u"settings.pdf_x_ticket"_s));
}

QCoro::Task<void> XTicketModel::pdfSales()
{
    const QJsonObject query{{u"date"_s, dayText(m_date)}};
    return pdf(apiPath({u"statistics"_s, u"accounting"_s, u"x"_s, u"day"_s, u"sales"_s}), query,
               i18n(u"settings.pdf_x_ticket_sales"_s));
}

// ---- close of day ----

CloseDayModel::CloseDayModel(QObject* parent) : QObject(parent)
{
    m_location = configBox().get(u"paymentStorageLocation"_s).toObject();
    m_amount = centsOf(m_location.value(u"amount"_s), 0);
}

QString CloseDayModel::locationName() const { return m_location.value(u"name"_s).toString(); }

QCoro::Task<void> CloseDayModel::readLocation()
{
    QPointer<CloseDayModel> self(this);
    const QString sn = serialNumber().toString();
    if (sn.isEmpty())
        co_return;
    const QString path = apiPath({u"pos"_s, u"payment-storage"_s, u"location"_s, sn});
    const std::optional<QJsonValue> raw = co_await baseApi().get(path);
    const ServerAnswer answer(raw);
    if (!self)
        co_return;
    const QJsonValue fresh = getIn(answer.json(), u"paymentStorageLocation", QJsonValue());
    if (answer.accepted() && fresh.isObject()) {
        m_location = fresh.toObject();
        m_amount = centsOf(m_location.value(u"amount"_s), 0);
    }
}

QCoro::Task<void> CloseDayModel::start()
{
    QPointer<CloseDayModel> self(this);
    co_await readLocation();
    if (self)
        co_await fetchDayData();
}

QCoro::Task<void> CloseDayModel::fetchDayData()
{
    QPointer<CloseDayModel> self(this);
    const LoadTag::Tag load = m_load.next();
    m_day = businessDay(appclock::now());
    m_view = View::Loading;
    emit changed();
    const QString path = apiPath({u"pos"_s, u"lock"_s, u"day"_s});
    const QJsonObject query{{u"start"_s, dayText(m_day)}};
    const std::optional<QJsonValue> raw = co_await baseApi().get(path, query);
    const ServerAnswer answer(raw);
    if (!self || !m_load.isCurrent(load))
        co_return;
    // Only a map that says so closes the day: no answer, one that is not a map, or lists that are
    // not lists (each reported once) are a failure with its retry. Taken for "closed", they would
    // send the manager home without the Z ticket.
    std::optional<QJsonArray> payments;
    std::optional<QJsonArray> orders;
    if (answer.accepted()) {
        payments = answerList(raw, u"payments", path);
        orders = payments ? answerList(raw, u"orders", path) : std::nullopt;
    }
    if (!answer.arrived() || !answer.json().isObject()) {
        m_view = View::Failed;
    } else if (!answer.accepted()) {
        m_view = View::Closed;
    } else if (!payments || !orders) {
        m_view = View::Failed;
    } else {
        const QJsonObject json = answer.json().toObject();
        m_payments = *payments;
        m_orders = *orders;
        m_sumPayments = centsOf(json.value(u"sumPayments"_s), 0);
        m_sumOrders = centsOf(json.value(u"sumOrders"_s), 0);
        m_tiles = dayTiles(m_payments);
        m_view = View::Open;
    }
    emit changed();
}

QCoro::Task<bool> CloseDayModel::closeDay()
{
    QPointer<CloseDayModel> self(this);
    // The day the page shows: before 04:00 that is the date before, as the page's read named it. The
    // server locks what it holds when the lock comes, payments taken since the page was read included.
    const QString day = dayText(m_day.isValid() ? m_day : businessDay(appclock::now()));
    const QString path = apiPath({u"pos"_s, u"lock"_s, u"day"_s});
    const QJsonObject body{{u"start"_s, day}, {u"end"_s, day}};
    const ServerAnswer answer = co_await checkedPost(path, body);
    if (!self || !answer.arrived())
        co_return answer.arrived();
    co_await fetchDayData();
    co_return true;
}

} // namespace cash
