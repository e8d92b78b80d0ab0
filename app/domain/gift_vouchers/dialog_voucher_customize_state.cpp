#include "domain/gift_vouchers/dialog_voucher_customize_state.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/documents/document_cast.h"
#include "domain/order/order_requests.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The offered-data path of each field.
constexpr std::array<const char16_t*, DialogVoucherCustomizeState::FieldCount> kOfferedPaths{
    u"gift_voucher_offered.by",
    u"gift_voucher_offered.to",
    u"gift_voucher_offered.name.family_name",
    u"gift_voucher_offered.name.given_name",
    u"gift_voucher_offered.message",
    u"gift_voucher_offered.email",
    u"gift_voucher_offered.address.street",
    u"gift_voucher_offered.address.postal_code",
    u"gift_voucher_offered.address.locality"};

QJsonObject categoryOf(const QJsonObject& line)
{
    QJsonObject found;
    if (!line.contains(u"product"_s))
        return found;
    const QString wanted = getInString(line, u"product.category");
    for (const QJsonValue& category : productCategoriesBox().get(u"list"_s).toArray())
        if (jsonToText(category[u"_id"_s]) == wanted)
            found = category.toObject();
    return found;
}

} // namespace

DialogVoucherCustomizeState::DialogVoucherCustomizeState(QJsonObject order, QJsonObject line, QObject* parent)
    : QObject(parent), m_order(std::move(order)), m_line(std::move(line)), m_cast(new DocumentCast(this))
{
    m_cast->setFailureReport(i18n(u"voucher.cast_failed"_s), u"gift voucher: the customer display refused the PDF"_s);
    connect(m_cast, &DocumentCast::changed, this, &DialogVoucherCustomizeState::changed);
}

QJsonArray DialogVoucherCustomizeState::vouchersFromEvents(const QJsonObject& order, const QJsonObject& line)
{
    QJsonArray vouchers;
    const QString lineId = jsonToText(line.value(u"_id"_s));
    for (const QJsonValue& event : order.value(u"events"_s).toArray()) {
        if (jsonToText(event[u"line"_s]) != lineId || event[u"type"_s].toString() != u"giftVoucher")
            continue;
        const QJsonValue data = event[u"event_result_data"_s];
        const QString kind = event[u"event"_s].toString();
        if (kind == u"giftVoucher_add") {
            vouchers.append(data.isObject() ? data : QJsonObject());
        } else if (kind == u"giftVoucher_remove") {
            const QJsonValue reference = data[u"reference"_s];
            for (qsizetype i = 0; i < vouchers.size(); ++i) {
                if (vouchers.at(i)[u"reference"_s] == reference) {
                    vouchers.removeAt(i);
                    break;
                }
            }
        }
    }
    return vouchers;
}

QJsonObject DialogVoucherCustomizeState::saveBody(const QString& lineId, const QString& method,
                                                  const std::array<QString, FieldCount>& v)
{
    return QJsonObject{
        {u"line_id"_s, lineId},
        {u"method"_s, method},
        {u"by"_s, v[By]},
        {u"to"_s, v[To]},
        {u"name"_s, QJsonObject{{u"family_name"_s, v[FamilyName]}, {u"given_name"_s, v[GivenName]}}},
        {u"message"_s, v[Message]},
        {u"email"_s, v[Email]},
        {u"phone_mobile"_s, QString()},
        {u"address"_s,
         QJsonObject{{u"locality"_s, v[Locality]}, {u"postal_code"_s, v[PostalCode]}, {u"street"_s, v[Street]}}}};
}

QString DialogVoucherCustomizeState::emailProposal(const QString& offeredEmail, const QJsonObject& order)
{
    return offeredEmail.isEmpty() ? getInString(order, u"customer.user.email") : offeredEmail;
}

QString DialogVoucherCustomizeState::methodKey(const QString& method)
{
    if (method == u"email:me")
        return u"voucher.email_me"_s;
    if (method == u"email:to")
        return u"voucher.email_to"_s;
    if (method == u"post:to")
        return u"voucher.post_to"_s;
    return {};
}

void DialogVoucherCustomizeState::setSelectedMethod(const QString& method)
{
    if (m_method == method)
        return;
    m_method = method;
    Q_EMIT changed();
}

void DialogVoucherCustomizeState::setValue(Field field, const QString& text)
{
    if (m_values[field] == text)
        return;
    m_values[field] = text;
    Q_EMIT changed();
}

QCoro::Task<bool> DialogVoucherCustomizeState::loadVouchersData()
{
    QPointer<DialogVoucherCustomizeState> self(this);
    m_category = categoryOf(m_line);
    QJsonArray vouchers = vouchersFromEvents(m_order, m_line);
    // One voucher at a time, in list order.
    for (qsizetype i = 0; i < vouchers.size(); ++i) {
        const QString path = apiPath({u"gift-vouchers"_s, jsonToText(vouchers.at(i)[u"_id"_s])});
        const std::optional<QJsonValue> answer = co_await baseApi().get(path);
        if (!self)
            co_return false;
        if (!answer || !getInBool(*answer, u"success"))
            continue;
        QJsonObject voucher = vouchers.at(i).toObject();
        const QJsonObject fetched = getIn(*answer, u"giftVoucher", QJsonObject()).toObject();
        for (auto it = fetched.begin(); it != fetched.end(); ++it)
            voucher.insert(it.key(), getIn(fetched, QStringList{it.key()}));
        vouchers[i] = voucher;
    }
    m_vouchers = vouchers;
    if (!m_loaded) {
        m_loaded = true;
        const QString method = getInString(m_line, u"gift_voucher_offered.method");
        m_method = method.isEmpty() ? u"email:to"_s : method;
        for (int f = 0; f < FieldCount; ++f)
            m_values[f] = getInString(m_line, kOfferedPaths[f]);
    }
    const bool newSelection = m_selected.isEmpty() && !m_vouchers.isEmpty();
    if (newSelection)
        m_selected = jsonToText(m_vouchers.first()[u"_id"_s]);
    Q_EMIT changed();
    if (newSelection)
        Q_EMIT documentChanged();
    co_return true;
}

QCoro::Task<void> DialogVoucherCustomizeState::selectVoucher(QString id)
{
    if (id == m_selected)
        co_return;
    QPointer<DialogVoucherCustomizeState> self(this);
    co_await stopCast();
    if (!self)
        co_return;
    m_selected = id;
    Q_EMIT changed();
    Q_EMIT documentChanged();
}

QCoro::Task<bool> DialogVoucherCustomizeState::answered(QString path, QJsonObject body)
{
    const std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
    const ServerAnswer reply(answer);
    if (reply.arrived() && !reply.accepted())
        alertBanner(i18n(u"general.error_occurred"_s) + u' ' + reply.error(), banner_colors::red);
    co_return reply.accepted();
}

QCoro::Task<bool> DialogVoucherCustomizeState::save()
{
    QPointer<DialogVoucherCustomizeState> self(this);
    const QString path = apiPath({u"orders"_s, currentOrderId(), u"line-update-giftvoucher-offered"_s});
    const QJsonObject body = saveBody(jsonToText(m_line.value(u"_id"_s)), m_method, m_values);
    const bool ok = co_await answered(path, body);
    if (!ok || !self)
        co_return ok;
    co_await stopCast();
    if (self)
        Q_EMIT documentChanged();
    co_return true;
}

QCoro::Task<bool> DialogVoucherCustomizeState::sendByEmail(QString address)
{
    QPointer<DialogVoucherCustomizeState> self(this);
    const QString path = apiPath({u"gift-vouchers"_s, m_selected, u"email"_s});
    const QJsonObject body{{u"to"_s, address}};
    const bool ok = co_await answered(path, body);
    if (!ok || !self)
        co_return ok;
    co_await loadVouchersData();
    if (self)
        Q_EMIT documentChanged();
    co_return true;
}

QCoro::Task<bool> DialogVoucherCustomizeState::confirmPosting()
{
    QPointer<DialogVoucherCustomizeState> self(this);
    const QString path = apiPath({u"gift-vouchers"_s, m_selected, u"post-confirm"_s});
    const bool ok = co_await answered(path, QJsonObject());
    if (!ok || !self)
        co_return ok;
    co_await loadVouchersData();
    if (self)
        Q_EMIT documentChanged();
    co_return true;
}

QCoro::Task<std::optional<QByteArray>> DialogVoucherCustomizeState::selectedPdf()
{
    if (m_selected.isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"gift-vouchers"_s, m_selected, u"pdf"_s});
    std::optional<QByteArray> bytes = co_await baseApi().getBytes(path);
    co_return bytes;
}

bool DialogVoucherCustomizeState::castInProgress() const { return m_cast->active(); }

QCoro::Task<void> DialogVoucherCustomizeState::cast()
{
    if (m_selected.isEmpty())
        co_return;
    std::function<QCoro::Task<std::optional<QByteArray>>()> fetch = [this] { return selectedPdf(); };
    co_await m_cast->start(std::move(fetch));
}

QCoro::Task<void> DialogVoucherCustomizeState::stopCast() { co_await m_cast->stop(); }
