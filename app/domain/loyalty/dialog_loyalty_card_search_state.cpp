#include "domain/loyalty/dialog_loyalty_card_search_state.h"

#include "core/clock.h"
#include "core/json_path.h"
#include "core/task.h"

#include <QPointer>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
constexpr auto kSearchWait = 1000ms;
}

DialogLoyaltyCardSearchState::DialogLoyaltyCardSearchState(QObject* parent) : QObject(parent) {}

void DialogLoyaltyCardSearchState::setActiveAction(const QString& action)
{
    if (m_activeAction == action)
        return;
    m_activeAction = action;
    Q_EMIT changed();
}

QString DialogLoyaltyCardSearchState::titleKey() const
{
    if (m_activeAction == u"search")
        return u"loyalty.actions.search"_s;
    if (m_activeAction == u"create")
        return u"loyalty.actions.create"_s;
    return u"loyalty.single"_s;
}

void DialogLoyaltyCardSearchState::setValue(Field field, const QString& text)
{
    if (m_values[field] == text)
        return;
    m_values[field] = text;
    Q_EMIT changed();
}

void DialogLoyaltyCardSearchState::typeSearch(const QString& text)
{
    m_values[Search] = text;
    const LoadTag::Tag generation = m_searchGeneration.next();
    appclock::singleShot(kSearchWait, this, [this, generation, text] {
        if (m_searchGeneration.isCurrent(generation))
            searchNow(text);
    });
}

void DialogLoyaltyCardSearchState::searchNow(const QString& text)
{
    m_values[Search] = text;
    const LoadTag::Tag generation = m_searchGeneration.next();
    m_cards = QJsonArray();
    m_searching = true;
    Q_EMIT changed();
    auto settle = [this, generation](QJsonArray found) {
        if (!m_searchGeneration.isCurrent(generation))
            return;
        m_cards = std::move(found);
        m_searching = false;
        Q_EMIT changed();
    };
    runFor(this, loyalty::searchCards(text), settle, "loyalty card search", [settle] { settle(QJsonArray()); });
}

void DialogLoyaltyCardSearchState::pickCard(int row)
{
    if (row < 0 || row >= m_cards.size())
        return;
    m_selected = getInString(m_cards.at(row), u"uuid");
    m_cards = QJsonArray();
    Q_EMIT changed();
}

void DialogLoyaltyCardSearchState::setAddExistCard(bool on)
{
    if (m_addExistCard == on)
        return;
    m_addExistCard = on;
    Q_EMIT changed();
}

void DialogLoyaltyCardSearchState::readScanResult(const QString& text)
{
    m_values[Reference] = loyalty::cardNumberFromScan(text);
    Q_EMIT changed();
}

loyalty::CardForm DialogLoyaltyCardSearchState::form() const
{
    return {.addExistCard = m_addExistCard,
            .reference = m_values[Reference],
            .familyName = m_values[FamilyName],
            .givenName = m_values[GivenName],
            .email = m_values[Email],
            .phone = m_values[Phone],
            .birthday = m_values[Birthday],
            .street = m_values[Street],
            .postalCode = m_values[PostalCode],
            .locality = m_values[Locality]};
}

QCoro::Task<std::optional<QString>> DialogLoyaltyCardSearchState::create()
{
    if (m_busy || !createFormComplete())
        co_return std::nullopt;
    QPointer<DialogLoyaltyCardSearchState> self(this);
    m_busy = true;
    m_createError.clear();
    Q_EMIT changed();
    const loyalty::CreateOutcome outcome = co_await loyalty::createCard(loyalty::createRequest(form()));
    if (!self)
        co_return std::nullopt;
    m_busy = false;
    m_createError = outcome.error;
    Q_EMIT changed();
    if (!outcome.accepted)
        co_return std::nullopt;
    co_return outcome.uuid;
}
