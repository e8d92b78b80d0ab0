#pragma once
// The state and rules of the room offers wizard, shared by its views: the day and the chosen flow,
// the flow's offers with their quantities and the tag filter, the room attributes and linked products
// of the options step, and the live estimate of the total. Every change goes through here and ends
// with one `changed()`.
//
// Each change launches an estimate without waiting for the last one; every launch carries a
// generation and only the newest answer prices the lines and sets the total. The validate control is
// hidden until that newest answer is in, so the lines added are always the ones the total shows.

#include "core/load_tag.h"
#include "domain/cart/linked_products.h"
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class OffersWizardModel : public QObject
{
    Q_OBJECT
public:
    enum class Step { Offer, Options };
    // What the right footer control shows: nothing, "next step" or "validate".
    enum class ValidateAction { Hidden, NextStep, Validate };

    // `room`: the room record; `slot`: the flow to select at once (may be empty); `product`: the ticket
    // product that opened the wizard (may be empty).
    OffersWizardModel(QJsonObject room, QJsonObject slot, QJsonObject product, QObject* parent = nullptr);

    const QJsonObject& room() const { return m_room; }
    const QJsonObject& initialSlot() const { return m_initialSlot; }
    Step step() const { return m_step; }
    const QDateTime& dateSelected() const { return m_date; }
    const QJsonObject& slotSelected() const { return m_slot; }
    const QJsonArray& roomOffers() const { return m_offers; }
    // Distinct tag ids in order of first appearance across every offer loaded since the wizard opened.
    QStringList availableTags() const;
    const QString& currentTagFilter() const { return m_tagFilter; }
    int quantityOf(const QString& offerId) const;
    int totalOffersSelected() const { return m_total; }
    qint64 amountChargedEstimated() const { return m_amount; }
    const QJsonArray& tempCardlines() const { return m_lines; }
    const QJsonObject& attributesSelected() const { return m_attributes; }
    bool roomHasAttributes() const { return m_roomHasAttributes; }
    bool hasLinkedProducts() const { return m_linked.offered(); }
    const QJsonArray& linkedProductsSelected() const { return m_linked.selections(); }
    bool offersLoading() const { return m_offersLoading; }
    bool estimating() const { return m_estimating; }

    // Offers shown under the current tag filter, in server order.
    QJsonArray getFilteredOffers() const;

    // Chooses a flow, loads its offers, resets the quantities and estimates.
    QCoro::Task<void> selectSlot(QJsonObject flow);
    // The second half of selectSlot, for offers already at hand: shows them for `flow` with every
    // quantity at 0 (no estimate).
    void applyOffers(const QJsonObject& flow, const QJsonArray& offers);

    // What prices the lines (the server's estimate unless replaced, as benchmarks do with a fixture).
    using Estimator = std::function<QCoro::Task<std::optional<QJsonObject>>(QJsonArray items)>;
    void setEstimator(Estimator estimator) { m_estimator = std::move(estimator); }
    // "+" or "-" on an offer; estimates in every case.
    QCoro::Task<void> changeQuantity(QJsonObject offer, QChar sign);
    void setTagFilter(const QString& tagId);
    // The day of the flow picker (the chosen flow and its offers stay).
    void setDate(const QDateTime& date);
    void previousDay();
    void nextDay();
    void today();

    // A tap on a room attribute value: chooses it, or clears the attribute when it was the chosen one.
    QCoro::Task<void> tapAttributeValue(QJsonObject value);
    QCoro::Task<void> setAttributeText(QString attributeId, QString text);
    QCoro::Task<void> setLinkedQuantity(QJsonValue productId, int quantity);
    void setLinkedPickedUpLater(const QJsonValue& productId, bool on);

    QCoro::Task<void> launchEstimate();

    ValidateAction validateAction() const;
    // The right footer control: moves to the options step (false), or adds the lines to the cart
    // (true). Nothing happens while the control is hidden (false).
    bool validate();
    void previousStep();

    // The lines of a selection, without estimated amounts ("players" not set yet), and the persons.
    struct Built
    {
        QJsonArray lines;
        int persons = 0;
    };
    static Built buildLines(const std::vector<std::pair<QString, int>>& selected, const QJsonArray& offers,
                            const QJsonObject& slot, const QJsonObject& attributes, const QJsonArray& linked);
    // `lines` priced from an estimate answer: each line takes "amount_charged" of the first answer
    // line of its product; lines without a match keep what they had.
    static QJsonArray pricedLines(QJsonArray lines, const QJsonObject& answer);

Q_SIGNALS:
    void changed();

private:
    QJsonObject m_room;
    QJsonObject m_initialSlot;
    QJsonObject m_product;
    Step m_step = Step::Offer;
    QDateTime m_date;
    QJsonObject m_slot;
    QJsonArray m_offers;
    QStringList m_tags;
    QString m_tagFilter = QStringLiteral("all");
    std::vector<std::pair<QString, int>> m_selected;
    int m_total = 0;
    qint64 m_amount = 0;
    QJsonArray m_lines;
    QJsonObject m_attributes;
    bool m_roomHasAttributes = false;
    LinkedProductsChoice m_linked;
    bool m_offersLoading = false;
    bool m_estimating = false;
    LoadTag m_offersGeneration;
    LoadTag m_estimateGeneration;
    Estimator m_estimator;
};

// GET "/rooms/offers" with "rooms", "slotId", "productId" (null without a product) and "pos_allowed"
// true; the answer's "offers", an empty list when it has none or when the request failed.
QCoro::Task<QJsonArray> fetchRoomOffers(QJsonValue roomId, QJsonValue slotId, QJsonValue productId);
