#pragma once
// The head of an order: reference, customer, contact, tags and the controls for the customer,
// resources, seats and linked orders; without an order it offers to create an empty one. And the
// large amount button the order screens put at their foot.

#include "core/colors.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

struct OrderResumeCardOptions
{
    QJsonObject order; // empty: no order
    bool editable = false;
    bool showCommentMarker = false;
    std::function<void()> onCustomerTap;
    std::function<void()> onResourcesTap;
    std::function<void()> onSeatsTap;
    std::function<void()> onLinkedOrdersTap;
};

// Everything a card made from some options shows, read once from the order, the settings and the
// payment box. A page keeps its card while these stay the same: most writes of the order box (every
// fetch writes it) change nothing the card shows.
struct OrderResumeCardFacts
{
    bool hasOrder = false;
    QString title;
    qint64 players = 0;
    QString observations;
    QString customer;
    QString contact;
    QJsonArray tagKeys;
    QJsonArray tags; // the records the keys name, as they are now
    bool createEmptyOrder = false;
    bool comment = false;
    bool customerControl = false;
    bool resourcesControl = false;
    bool seatsControl = false;
    QString seats;
    bool linkedOrdersControl = false;
    bool linkedOrdersDue = false;
    QString linkedOrdersLeft;
    bool operator==(const OrderResumeCardFacts&) const = default;
};

OrderResumeCardFacts orderResumeCardFacts(const OrderResumeCardOptions& options);

// Whether the order carries a comment (its observations, else its public ones, else "has_comment").
bool orderHasComment(const QJsonObject& order);
// Whether one of the order's resources is a table of the config box's "resources".
bool orderUsesTable(const QJsonObject& order);

class OrderResumeCard : public QAbstractButton
{
    Q_OBJECT
public:
    explicit OrderResumeCard(OrderResumeCardOptions options, QWidget* parent = nullptr);

    // What the card shows (see OrderResumeCardFacts).
    const OrderResumeCardFacts& facts() const { return m_facts; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrderResumeCardOptions m_options;
    OrderResumeCardFacts m_facts;
};

// Puts a card for `options` as the one widget of `slot` (with `stretch`), unless the card already
// there shows the same facts; returns the card shown.
OrderResumeCard* placeOrderResumeCard(QBoxLayout* slot, OrderResumeCardOptions options, int stretch = 0);

// An amount of the order over its caption. An amount not known (`cents` empty: the order's figure is
// not in whole cents) reads as a dash. The amount shown is the button's "amountCents" property (invalid
// when not known), for the views' tests and the accessibility tree.
class OrderResumeBottomButton : public QAbstractButton
{
    Q_OBJECT
public:
    OrderResumeBottomButton(std::optional<qint64> cents, const QString& caption, Argb background, Argb text,
                            std::function<void()> onTap, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {160, 64}; }
    // Shows another amount, caption or colours, drawn at the next paint; the size stays.
    void setLook(std::optional<qint64> cents, const QString& caption, Argb background, Argb text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_amount;
    QString m_caption;
    Argb m_background;
    Argb m_text;
};

// The empty-order creation: the resource dialog when the settings ask for it, then the order, the
// stock and "/order". Runs on its own, whatever happens to the card.
QCoro::Task<void> createEmptyOrder();
