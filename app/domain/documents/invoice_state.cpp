#include "domain/documents/invoice_state.h"

#include "core/colors.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/checked_post.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace invoices {

namespace {

constexpr std::array<FieldInfo, FieldCount> kFields{{
    {u"customer.fields.family_name", u"customer.user.name.family_name", u"invoiceFamilyName"},
    {u"customer.fields.given_name", u"customer.user.name.given_name", u"invoiceGivenName"},
    {u"customer.fields.email", u"customer.user.email", u"invoiceEmail"},
    {u"customer.fields.phone_mobile", u"customer.user.phone_mobile", u"invoiceMobile"},
    {u"customer.fields.street", u"customer.user.address.street", u"invoiceStreet"},
    {u"customer.fields.postal_code", u"customer.user.address.postal_code", u"invoicePostalCode"},
    {u"customer.fields.locality", u"customer.user.address.locality", u"invoiceLocality"},
    {u"customer.fields.company_name", u"customer.company.name", u"invoiceCompanyName"},
    {u"customer.fields.service", u"customer.company.service", u"invoiceCompanyService"},
    {u"customer.fields.nin", u"customer.company.national_identification_number", u"invoiceCompanyNin"},
    {u"customer.fields.vat_number", u"customer.company.vat_number", u"invoiceCompanyVat"},
}};

} // namespace

const FieldInfo& fieldInfo(Field field) { return kFields[size_t(field)]; }

Form formFromOrder(const QJsonObject& order)
{
    Form form;
    for (size_t i = 0; i < kFields.size(); ++i) {
        const QJsonValue value = getIn(order, QStringView(kFields[i].orderPath), QJsonValue());
        form[i] = value.isString() ? value.toString() : (value.isDouble() ? jsonToText(value) : QString());
    }
    return form;
}

QJsonObject customerMap(const Form& f)
{
    const auto at = [&f](Field field) { return f[size_t(field)]; };
    return QJsonObject{
        {u"company"_s, QJsonObject{{u"name"_s, at(CompanyName)},
                                   {u"vat_number"_s, at(VatNumber)},
                                   {u"service"_s, at(Service)},
                                   {u"national_identification_number"_s, at(Nin)}}},
        {u"user"_s,
         QJsonObject{{u"name"_s, QJsonObject{{u"family_name"_s, at(FamilyName)}, {u"given_name"_s, at(GivenName)}}},
                     {u"address"_s, QJsonObject{{u"street"_s, at(Street)},
                                                {u"locality"_s, at(Locality)},
                                                {u"postal_code"_s, at(PostalCode)}}},
                     {u"phone_mobile"_s, at(Mobile)},
                     {u"email"_s, at(Email)},
                     {u"postal_code"_s, at(PostalCode)}}},
    };
}

QJsonObject find(const QJsonArray& list, const QString& id)
{
    QJsonObject found;
    if (id.isEmpty())
        return found;
    for (const QJsonValue& value : list)
        if (jsonToText(value.toObject().value(u"_id"_s)) == id)
            found = value.toObject();
    return found;
}

bool isDraft(const QJsonObject& invoice)
{
    const QJsonValue reference = invoice.value(u"reference"_s);
    return reference.isUndefined() || reference.isNull() || (reference.isString() && reference.toString().isEmpty());
}

Rights currentRights()
{
    return {hasPermission(u"pos"_s, u"addInvoice"_s), hasPermission(u"pos"_s, u"editInvoice"_s),
            hasPermission(u"pos"_s, u"removeInvoice"_s)};
}

Buttons buttons(const QJsonObject& selected, const Rights& rights)
{
    Buttons b;
    // Offered only with the right the server checks, as the order bar's own creation does.
    b.add = rights.add;
    b.save = rights.edit;
    if (selected.isEmpty())
        return b;
    const bool draft = isDraft(selected);
    b.validate = draft && rights.edit;
    b.remove = draft && rights.remove;
    b.print = !draft;
    // A validated invoice can be e-mailed by anyone logged in: the rights guard its changes, not its copies.
    b.email = !draft;
    b.cast = true;
    return b;
}

int tabFor(const QJsonArray& list) { return list.size() > 1 ? 1 : 0; }

QString selectionAfterAdd(const QJsonValue& answer, const QString& current)
{
    const QJsonValue id = getIn(answer, u"invoice._id", QJsonValue());
    const QString text = id.isString() ? id.toString() : (id.isDouble() ? jsonToText(id) : QString());
    return text.isEmpty() ? current : text;
}

} // namespace invoices

InvoiceDialogState::InvoiceDialogState(QObject* parent)
    : QObject(parent), m_rights(invoices::currentRights()), m_cast(this)
{
    reread();
    if (!m_invoices.isEmpty())
        m_selected = jsonToText(m_invoices.first().toObject().value(u"_id"_s));
    m_form = invoices::formFromOrder(m_order);
}

void InvoiceDialogState::reread()
{
    m_order = orderBox().get(u"order"_s).toObject();
    m_invoices = orderBox().get(u"invoices"_s).toArray();
}

QString InvoiceDialogState::emailPrefill() const
{
    const QString typed = m_form[invoices::Email];
    return typed.isEmpty() ? getInString(m_order, u"customer.user.email") : typed;
}

std::optional<qint64> InvoiceDialogState::alreadyPaid() const
{
    return wholeCentsOf(paymentBox().get(u"alreadyPaid"_s));
}
std::optional<qint64> InvoiceDialogState::leftToPay() const { return wholeCentsOf(paymentBox().get(u"leftToPay"_s)); }

bool InvoiceDialogState::select(const QString& invoiceId)
{
    if (invoiceId == m_selected)
        return false;
    // The display is reset whether or not something was cast.
    fireAndForget(m_cast.stop(), "reset the customer display");
    m_selected = invoiceId;
    emit changed();
    emit documentChanged();
    return true;
}

QCoro::Task<std::optional<QJsonValue>> InvoiceDialogState::post(QString path, QJsonObject body)
{
    QPointer<InvoiceDialogState> self(this);
    m_busy = true;
    emit changed();
    std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
    if (self) {
        m_busy = false;
        emit changed();
    }
    co_return answer;
}

QCoro::Task<bool> InvoiceDialogState::add()
{
    QPointer<InvoiceDialogState> self(this);
    co_await m_cast.stopIfActive();
    if (!self)
        co_return false;
    const QJsonObject boxed = orderBox().get(u"order"_s).toObject();
    const QString path = apiPath({u"orders"_s, jsonToText(boxed.value(u"_id"_s)), u"invoice"_s});
    const QJsonObject body{{u"amount_charged"_s, centsOf(boxed.value(u"amount_charged"_s), 0)}};
    const std::optional<QJsonValue> answer = co_await post(path, body);
    const ServerAnswer read(answer);
    // A refused new invoice: the server's text alone, in the red accent (the other refusals of the dialog
    // say "general.error_occurred" first, in red).
    if (read.refused())
        alertBanner(read.error(), banner_colors::redAccent);
    // Only an accepted answer made an invoice; anything else (none, or without "success") changes nothing.
    if (!read.accepted() || !self)
        co_return false;
    const QString orderId = jsonToText(orderBox().get(u"id"_s));
    co_await fetchOrder(orderId);
    if (!self)
        co_return true;
    reread();
    m_selected = invoices::selectionAfterAdd(read.json(), m_selected);
    emit changed();
    emit documentChanged();
    co_return true;
}

QCoro::Task<bool> InvoiceDialogState::postOnSelected(QString action, QJsonObject body)
{
    QPointer<InvoiceDialogState> self(this);
    // The path is made in a statement of its own: GCC 12 cannot keep a braced list inside a co_await.
    const QString path = apiPath({u"invoices"_s, m_selected, action});
    const std::optional<QJsonValue> answer = co_await post(path, body);
    const ServerAnswer read(answer);
    if (!read.arrived())
        co_return false;
    co_await fetchOrder(jsonToText(orderBox().get(u"id"_s)));
    if (self && !read.accepted())
        alertBanner(read.banner(), banner_colors::red);
    co_return read.accepted();
}

QCoro::Task<bool> InvoiceDialogState::validate()
{
    QPointer<InvoiceDialogState> self(this);
    const bool accepted = co_await postOnSelected(u"validate"_s);
    if (!self || !accepted)
        co_return accepted;
    reread();
    emit changed();
    emit documentChanged();
    co_return true;
}

QCoro::Task<bool> InvoiceDialogState::remove()
{
    QPointer<InvoiceDialogState> self(this);
    co_await m_cast.stopIfActive();
    if (!self)
        co_return false;
    const bool accepted = co_await postOnSelected(u"remove"_s);
    if (!self || !accepted)
        co_return accepted;
    reread();
    m_selected = m_invoices.isEmpty() ? QString() : jsonToText(m_invoices.first().toObject().value(u"_id"_s));
    emit changed();
    emit documentChanged();
    co_return true;
}

QCoro::Task<bool> InvoiceDialogState::sendEmail(QString to)
{
    QPointer<InvoiceDialogState> self(this);
    const QJsonObject body{{u"to"_s, to}};
    const bool accepted = co_await postOnSelected(u"email"_s, body);
    if (!self || !accepted)
        co_return accepted;
    reread();
    emit changed();
    co_return true;
}

QCoro::Task<bool> InvoiceDialogState::save()
{
    QPointer<InvoiceDialogState> self(this);
    m_busy = true;
    emit changed();
    const std::optional<QJsonValue> answer = co_await editCustomer(invoices::customerMap(m_form));
    if (!self)
        co_return false;
    m_busy = false;
    const ServerAnswer read(answer);
    if (acceptedElseBanner(read)) {
        reread();
        co_await m_cast.stop();
        if (!self)
            co_return true;
    }
    emit changed();
    co_return read.accepted();
}
