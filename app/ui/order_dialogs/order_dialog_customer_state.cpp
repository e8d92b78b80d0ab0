#include "ui/order_dialogs/order_dialog_customer_state.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/order/order_settings.h"
#include "domain/settings.h"

#include <QRegularExpression>

#include <chrono>

namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

constexpr auto kSearchWait = 1000ms;

QString textAt(const QJsonValue& record, QStringView path)
{
    const QJsonValue value = getIn(record, path, QJsonValue());
    if (value.isString())
        return value.toString();
    return value.isDouble() ? jsonToText(value) : QString();
}

} // namespace

OrderDialogCustomerState::OrderDialogCustomerState(OrderCustomerDialogInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
    m_counterCustomer = isCounterCustomer(m_inputs.customer);
    m_tagCatalogue = tagsBox().get(u"list"_s).toArray();

    m_allowedCustomerSource.append(QString());
    const QString sources = settings::customerAskSourceList();
    if (!sources.isEmpty())
        m_allowedCustomerSource.append(sources.split(u';'));

    if (m_counterCustomer) {
        setControllerText(QJsonValue());
    } else {
        m_currentCustomerTags = getIn(m_inputs.customer, u"tags", QJsonArray()).toArray();
        setControllerText(m_inputs.customer);
    }
    m_texts[Observations] = textAt(m_inputs.order, u"pos_observations");
    m_activeAction = m_inputs.defaultAction;
}

void OrderDialogCustomerState::setActiveAction(const QString& action)
{
    if (m_activeAction == action)
        return;
    m_activeAction = action;
    Q_EMIT changed();
}

bool OrderDialogCustomerState::showsForm() const
{
    return !m_activeAction.isEmpty() && m_activeAction != u"pos_observations" && m_activeAction != u"tags";
}

QString OrderDialogCustomerState::titleKey() const
{
    if (m_activeAction == u"pos_observations")
        return u"customer.action.pos_observations"_s;
    if (m_activeAction == u"search")
        return m_counterCustomer ? u"customer.action.search"_s : u"customer.action.edit"_s;
    if (m_activeAction == u"tags")
        return u"customer.action.tags"_s;
    return u"customer.action.manage"_s;
}

QList<std::pair<QString, QString>> OrderDialogCustomerState::menuTiles() const
{
    QList<std::pair<QString, QString>> tiles{
        {u"search"_s, m_counterCustomer ? u"customer.action.search"_s : u"customer.action.edit"_s},
        {u"pos_observations"_s, u"customer.action.edit_pos_observations"_s}};
    if (!m_counterCustomer && !m_tagCatalogue.isEmpty())
        tiles.append({u"tags"_s, u"customer.action.edit_tags"_s});
    return tiles;
}

bool OrderDialogCustomerState::offersLoyaltyCard() const
{
    const QJsonValue card = m_inputs.order.value(u"loyalty_card"_s);
    const bool hasCard = card.isObject() ? !card.toObject().isEmpty() : card.isString() && !card.toString().isEmpty();
    return hasCard && m_activeAction == u"search" && m_inputs.canEdit;
}

void OrderDialogCustomerState::setText(Field field, const QString& text)
{
    if (!m_inputs.canEdit || m_texts[field] == text)
        return;
    m_texts[field] = text;
    Q_EMIT changed();
}

void OrderDialogCustomerState::setCustomerEmailActivated(bool on)
{
    if (!m_inputs.canEdit || m_customerEmailActivated == on)
        return;
    m_customerEmailActivated = on;
    Q_EMIT changed();
}

void OrderDialogCustomerState::setCustomerSourceSelected(const QString& source)
{
    if (!m_inputs.canEdit || m_customerSourceSelected == source)
        return;
    m_customerSourceSelected = source;
    Q_EMIT changed();
}

void OrderDialogCustomerState::setControllerText(const QJsonValue& record)
{
    m_texts[CompanyName] = textAt(record, u"company.name");
    m_texts[CompanyVat] = textAt(record, u"company.vat_number");
    m_texts[FamilyName] = textAt(record, u"user.name.family_name");
    m_texts[GivenName] = textAt(record, u"user.name.given_name");
    m_texts[Email] = textAt(record, u"user.email");
    m_texts[Mobile] = textAt(record, u"user.phone_mobile");
    m_texts[PostalCode] = textAt(record, u"user.postal_code");
    m_customerSourceSelected = textAt(record, u"source");
    m_isNoEmailCustomer = m_texts[Email].contains(u"noemail+"_s);
    m_currentCustomerEmail = m_texts[Email];
    if (m_isNoEmailCustomer)
        m_texts[Email].clear();
    Q_EMIT changed();
}

void OrderDialogCustomerState::tapTag(const QJsonValue& id, bool wasSelected)
{
    if (!m_inputs.canEdit)
        return;
    if (wasSelected) {
        const QString key = jsonToText(id);
        QJsonArray kept;
        for (const QJsonValue& entry : std::as_const(m_currentCustomerTags))
            if (jsonToText(entry) != key)
                kept.append(entry);
        m_currentCustomerTags = kept;
    } else {
        m_currentCustomerTags.append(id);
    }
    Q_EMIT changed();
}

void OrderDialogCustomerState::typeSearch(const QString& text)
{
    m_searchText = text;
    const LoadTag::Tag generation = m_searchGeneration.next();
    appclock::singleShot(kSearchWait, this, [this, generation, text] {
        if (m_searchGeneration.isCurrent(generation))
            searchNow(text);
    });
}

void OrderDialogCustomerState::searchNow(const QString& text)
{
    if (!offersSearch())
        return;
    m_searchText = text;
    const LoadTag::Tag generation = m_searchGeneration.next();
    m_searching = true;
    Q_EMIT changed();
    runFor(
        this, searchCustomers(text),
        [this, generation, text](QJsonArray found) {
            if (!m_searchGeneration.isCurrent(generation))
                return;
            m_customersList = found;
            m_searching = false;
            m_searched = !text.isEmpty();
            Q_EMIT changed();
        },
        "customer search",
        [this, generation] {
            if (!m_searchGeneration.isCurrent(generation))
                return;
            m_customersList = QJsonArray();
            m_searching = false;
            Q_EMIT changed();
        });
}

void OrderDialogCustomerState::pickCustomer(int row)
{
    if (row < 0 || row >= m_customersList.size() || !m_inputs.canEdit)
        return;
    setControllerText(m_customersList.at(row));
}

void OrderDialogCustomerState::addFromEmail()
{
    if (!m_inputs.canEdit)
        return;
    m_texts[Email] = m_searchText;
    m_customerEmailActivated = true;
    m_searched = false;
    m_customersList = QJsonArray();
    Q_EMIT changed();
}

QString OrderDialogCustomerState::customerLine(const QJsonValue& record)
{
    return textAt(record, u"user.name.full") + u" - "_s + textAt(record, u"user.email") + u" - "_s
           + textAt(record, u"user.phone_mobile");
}

void OrderDialogCustomerState::loadLoyaltyCard()
{
    if (!m_inputs.canEdit)
        return;
    runFor(
        this, fetchLoyaltyCardHolder(m_inputs.order.value(u"loyalty_card"_s)),
        [this](std::optional<QJsonObject> card) {
            if (!card)
                return;
            m_texts[FamilyName] = textAt(*card, u"family_name");
            m_texts[GivenName] = textAt(*card, u"given_name");
            m_texts[Email] = textAt(*card, u"email");
            m_texts[Mobile] = textAt(*card, u"phone");
            m_texts[PostalCode] = textAt(*card, u"postal_code");
            Q_EMIT changed();
        },
        "loyalty card prefill");
}

bool OrderDialogCustomerState::emailLooksValid(const QString& email)
{
    // Anchored at the start only: whatever follows a matching beginning is accepted.
    static const QRegularExpression expression(
        u"^[a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9]+\\.[a-zA-Z]+"_s);
    return expression.match(email).hasMatch();
}

QJsonObject OrderDialogCustomerState::customerResult() const
{
    const QString email = m_customerEmailActivated ? m_texts[Email] : m_currentCustomerEmail;
    return QJsonObject{
        {u"current_email"_s, m_currentCustomerEmail},
        {u"source"_s, m_customerSourceSelected},
        {u"company"_s, QJsonObject{{u"name"_s, m_texts[CompanyName]}, {u"vat_number"_s, m_texts[CompanyVat]}}},
        {u"user"_s, QJsonObject{{u"name"_s, QJsonObject{{u"family_name"_s, m_texts[FamilyName]},
                                                        {u"given_name"_s, m_texts[GivenName]}}},
                                {u"email"_s, email},
                                {u"phone_mobile"_s, m_texts[Mobile]},
                                {u"postal_code"_s, m_texts[PostalCode]}}},
    };
}

QString OrderDialogCustomerState::formWarning() const
{
    if (m_customerEmailActivated && (m_texts[Email].isEmpty() || !emailLooksValid(m_texts[Email])))
        return u"customer.warning_email"_s;
    if (m_texts[FamilyName].isEmpty() && !m_customerEmailActivated)
        return u"customer.warning_family_name"_s;
    return {};
}

std::optional<CustomerDialogResult> OrderDialogCustomerState::validate() const
{
    if (!m_inputs.canEdit)
        return std::nullopt;
    if (m_activeAction == u"tags")
        return CustomerDialogResult{QJsonObject{{u"tags"_s, m_currentCustomerTags}}, u"tags"_s};
    if (m_activeAction == u"pos_observations")
        return CustomerDialogResult{QJsonObject{{u"pos_observations"_s, m_texts[Observations]}}, u"observations"_s};
    // Any other view, the action menu included, validates the customer form as it stands.
    if (const QString warning = formWarning(); !warning.isEmpty()) {
        alertBanner(i18n(warning), banner_colors::redAccent);
        return std::nullopt;
    }
    return CustomerDialogResult{customerResult(), u"customer"_s};
}
