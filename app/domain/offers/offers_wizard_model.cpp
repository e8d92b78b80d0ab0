#include "domain/offers/offers_wizard_model.h"

#include "core/clock.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/product_taps.h"
#include "domain/flows/flows_day.h"
#include "domain/lookups.h"

#include <QPointer>
#include <QTimeZone>

namespace {

QString idText(const QJsonValue& value) { return jsonToText(value); }

QDateTime parseFlowDate(const QJsonValue& text)
{
    QDateTime when = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(text.toString(), Qt::ISODate);
    return when;
}

} // namespace

QCoro::Task<QJsonArray> fetchRoomOffers(QJsonValue roomId, QJsonValue slotId, QJsonValue productId)
{
    QJsonObject query{{QStringLiteral("rooms"), idText(roomId)},
                      {QStringLiteral("slotId"), slotId},
                      {QStringLiteral("productId"), productId},
                      {QStringLiteral("pos_allowed"), true}};
    const std::optional<QJsonValue> answer = co_await baseApi().get(QStringLiteral("/rooms/offers"), query);
    if (!answer)
        co_return QJsonArray();
    co_return getIn(*answer, u"offers", QJsonArray()).toArray();
}

OffersWizardModel::OffersWizardModel(QJsonObject room, QJsonObject slot, QJsonObject product, QObject* parent)
    : QObject(parent), m_room(std::move(room)), m_initialSlot(std::move(slot)), m_product(std::move(product))
{
    m_date = appclock::now();
    if (!m_initialSlot.isEmpty()) {
        const QDateTime flowDay = parseFlowDate(m_initialSlot.value(u"date"));
        if (flowDay.isValid())
            m_date = flowDay;
    }
    const QJsonValue roomId = m_room.value(u"_id");
    const QJsonArray attributes = attributesBox().get(QStringLiteral("list")).toArray();
    for (const QJsonValue& attribute : attributes) {
        if (getIn(attribute, u"room") == roomId) {
            m_roomHasAttributes = true;
            break;
        }
    }
    const QJsonArray values = attributeValuesBox().get(QStringLiteral("list")).toArray();
    for (const QJsonValue& value : values) {
        if (getIn(value, u"room") == roomId && getInBool(value, u"is_default"))
            m_attributes.insert(idText(getIn(value, u"attribute")), getIn(value, u"_id"));
    }
    m_linked = LinkedProductsChoice::of(m_room);
}

QStringList OffersWizardModel::availableTags() const
{
    QStringList out;
    for (const QString& tag : m_tags) {
        if (!out.contains(tag))
            out.append(tag);
    }
    return out;
}

int OffersWizardModel::quantityOf(const QString& offerId) const
{
    for (const auto& [id, quantity] : m_selected) {
        if (id == offerId)
            return quantity;
    }
    return 0;
}

QJsonArray OffersWizardModel::getFilteredOffers() const
{
    if (m_tagFilter == u"all")
        return m_offers;
    QJsonArray out;
    for (const QJsonValue& offer : m_offers) {
        const QJsonArray tags = getIn(offer, u"tags", QJsonArray()).toArray();
        for (const QJsonValue& tag : tags) {
            if (idText(tag) == m_tagFilter) {
                out.append(offer);
                break;
            }
        }
    }
    return out;
}

QCoro::Task<void> OffersWizardModel::selectSlot(QJsonObject flow)
{
    const LoadTag::Tag generation = m_offersGeneration.next();
    m_slot = flow;
    m_offers = QJsonArray();
    m_selected.clear();
    m_offersLoading = true;
    Q_EMIT changed();
    QPointer<OffersWizardModel> self(this);
    const QJsonValue productId = m_product.isEmpty() ? QJsonValue(QJsonValue::Null) : m_product.value(u"_id");
    const QJsonArray offers = co_await fetchRoomOffers(m_room.value(u"_id"), flow.value(u"_id"), productId);
    // A later flow's offers win, whichever answer comes last.
    if (!self || !m_offersGeneration.isCurrent(generation))
        co_return;
    applyOffers(flow, offers);
    co_await launchEstimate();
}

void OffersWizardModel::applyOffers(const QJsonObject& flow, const QJsonArray& offers)
{
    m_slot = flow;
    m_offers = offers;
    m_offersLoading = false;
    for (const QJsonValue& offer : offers) {
        const QJsonArray tags = getIn(offer, u"tags", QJsonArray()).toArray();
        for (const QJsonValue& tag : tags)
            m_tags.append(idText(tag));
    }
    m_selected.clear();
    Q_EMIT changed();
}

QCoro::Task<void> OffersWizardModel::changeQuantity(QJsonObject offer, QChar sign)
{
    const QString id = idText(offer.value(u"_id"));
    auto it = std::find_if(m_selected.begin(), m_selected.end(), [&](const auto& entry) { return entry.first == id; });
    if (it == m_selected.end()) {
        m_selected.emplace_back(id, 0);
        it = std::prev(m_selected.end());
    }
    if (sign == u'-') {
        if (it->second > 0)
            --it->second;
    } else if (sign == u'+') {
        ++it->second;
    }
    Q_EMIT changed();
    co_await launchEstimate();
}

void OffersWizardModel::setTagFilter(const QString& tagId)
{
    m_tagFilter = tagId.isEmpty() ? QStringLiteral("all") : tagId;
    Q_EMIT changed();
}

void OffersWizardModel::setDate(const QDateTime& date)
{
    if (!date.isValid())
        return;
    m_date = date;
    Q_EMIT changed();
}

void OffersWizardModel::previousDay() { setDate(flow::shiftParisDay(m_date, -1)); }
void OffersWizardModel::nextDay() { setDate(flow::shiftParisDay(m_date, 1)); }
void OffersWizardModel::today() { setDate(appclock::now()); }

QCoro::Task<void> OffersWizardModel::tapAttributeValue(QJsonObject value)
{
    const QString attribute = idText(value.value(u"attribute"));
    QJsonObject next = m_attributes;
    if (next.value(attribute) == value.value(u"_id"))
        next.remove(attribute);
    else
        next.insert(attribute, value.value(u"_id"));
    m_attributes = next;
    Q_EMIT changed();
    co_await launchEstimate();
}

QCoro::Task<void> OffersWizardModel::setAttributeText(QString attributeId, QString text)
{
    QJsonObject next = m_attributes;
    next.insert(attributeId, text);
    m_attributes = next;
    Q_EMIT changed();
    co_await launchEstimate();
}

QCoro::Task<void> OffersWizardModel::setLinkedQuantity(QJsonValue productId, int quantity)
{
    if (!m_linked.setQuantity(productId, quantity))
        co_return;
    Q_EMIT changed();
    co_await launchEstimate();
}

void OffersWizardModel::setLinkedPickedUpLater(const QJsonValue& productId, bool on)
{
    m_linked.setPickedUpLater(productId, on);
    Q_EMIT changed();
}

OffersWizardModel::Built OffersWizardModel::buildLines(const std::vector<std::pair<QString, int>>& selected,
                                                       const QJsonArray& offers, const QJsonObject& slot,
                                                       const QJsonObject& attributes, const QJsonArray& linked)
{
    Built built;
    QJsonArray productAttributes;
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        productAttributes.append(QJsonObject{{QStringLiteral("attribute"), it.key()}, {QStringLiteral("value"), *it}});
    for (const auto& [id, quantity] : selected) {
        const auto found = std::find_if(offers.begin(), offers.end(),
                                        [&](const QJsonValue& offer) { return idText(getIn(offer, u"_id")) == id; });
        if (found != offers.end() && quantity > 0) {
            const QJsonValue offer = *found;
            const bool withSlot = getInBool(offer, u"ticket_has_slot");
            built.lines.append(
                QJsonObject{{QStringLiteral("product"), getIn(offer, u"_id")},
                            {QStringLiteral("line_type"), QStringLiteral("product")},
                            {QStringLiteral("customer_category"), getIn(offer, u"customer_category", QJsonValue())},
                            {QStringLiteral("room"), getIn(offer, u"room", QJsonValue())},
                            {QStringLiteral("product_attributes"), productAttributes},
                            {QStringLiteral("slot"), withSlot ? slot.value(u"_id") : QJsonValue()},
                            {QStringLiteral("slot_data"), withSlot ? QJsonValue(slot) : QJsonValue()},
                            {QStringLiteral("item_mode"), QStringLiteral("ticket")},
                            {QStringLiteral("quantity"), quantity}});
        }
        // Offers hidden by the filter, or no longer listed, still count as persons.
        built.persons += quantity;
    }
    for (const QJsonValue& selection : linked) {
        const QJsonObject product = getIn(selection, u"product").toObject();
        const QJsonObject price = getProductFirstPrice(product);
        const int quantity = int(countOf(getIn(selection, u"quantity"), 0));
        if (price.isEmpty() || quantity <= 0)
            continue;
        built.lines.append(
            QJsonObject{{QStringLiteral("product"), product.value(u"_id")},
                        {QStringLiteral("type"), product.value(u"type")},
                        {QStringLiteral("line_type"), QStringLiteral("product")},
                        {QStringLiteral("amount_charged"), price.value(u"amount_charged")},
                        {QStringLiteral("price"), price.value(u"_id")},
                        {QStringLiteral("quantity"), quantity},
                        {QStringLiteral("pos_picked_up_later"), getInBool(selection, u"pos_picked_up_later")}});
    }
    return built;
}

QJsonArray OffersWizardModel::pricedLines(QJsonArray lines, const QJsonObject& answer)
{
    const QJsonArray answered = getIn(answer, u"result.cart.lines", QJsonArray()).toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonObject line = lines.at(i).toObject();
        const QString product = idText(line.value(u"product"));
        for (const QJsonValue& priced : answered) {
            if (idText(getIn(priced, u"product")) != product)
                continue;
            line.insert(u"amount_charged", getInNumber(priced, u"amount_charged", 0));
            line.insert(u"auto_amount", true);
            lines.replace(i, line);
            break;
        }
    }
    return lines;
}

QCoro::Task<void> OffersWizardModel::launchEstimate()
{
    const LoadTag::Tag generation = m_estimateGeneration.next();
    Built built = buildLines(m_selected, m_offers, m_slot, m_attributes, m_linked.selections());
    m_lines = built.lines;
    m_total = built.persons;
    if (built.lines.isEmpty()) {
        m_amount = 0;
        m_estimating = false;
        Q_EMIT changed();
        co_return;
    }
    m_estimating = true;
    Q_EMIT changed();
    QPointer<OffersWizardModel> self(this);
    const QJsonArray items = built.lines;
    std::optional<QJsonObject> answer;
    if (m_estimator) {
        const Estimator estimator = m_estimator;
        answer = co_await estimator(items);
    } else {
        answer = co_await estimateCart(items);
    }
    if (!self || !m_estimateGeneration.isCurrent(generation))
        co_return;
    m_estimating = false;
    if (answer) {
        m_lines = pricedLines(m_lines, *answer);
        m_amount = centsOf(getIn(*answer, u"result.cart.amount_charged", QJsonValue()));
    } else {
        m_amount = 0;
    }
    Q_EMIT changed();
}

OffersWizardModel::ValidateAction OffersWizardModel::validateAction() const
{
    if (m_total < 1 || m_estimating)
        return ValidateAction::Hidden;
    if (m_step == Step::Offer && (m_linked.offered() || m_roomHasAttributes))
        return ValidateAction::NextStep;
    return ValidateAction::Validate;
}

bool OffersWizardModel::validate()
{
    switch (validateAction()) {
    case ValidateAction::Hidden:
        return false;
    case ValidateAction::NextStep:
        m_step = Step::Options;
        Q_EMIT changed();
        return false;
    case ValidateAction::Validate:
        break;
    }
    for (const QJsonValue& line : std::as_const(m_lines)) {
        QJsonObject copy = line.toObject();
        copy.insert(u"players", m_total);
        cartAddLine(copy);
    }
    return m_total > 0;
}

void OffersWizardModel::previousStep()
{
    if (m_step == Step::Offer)
        return;
    m_step = Step::Offer;
    Q_EMIT changed();
}
