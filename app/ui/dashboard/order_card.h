#pragma once
// One order of a list, in short: play date, staff observations, customer and age or payment state,
// tags, booking or shop origin, amount and line count, observations. One drawing serves the list
// delegates of the dashboard and the tiles of the tables' history; it does not react to taps.
//
//     auto* card = new OrderCard(order, {.showPaymentState = true, .showPlayDate = true});
//     list->setItemDelegate(new OrderCardDelegate({.showPaymentState = false}, list));

#include "core/colors.h"
#include "ui/common/painted_rows.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

class QPainter;

struct OrderCardOptions
{
    bool showPaymentState = false;
    bool showPlayDate = false;
    std::optional<Argb> background; // transparent when absent
    int insets = 0;
};

// What the card shows, row by row; an empty text is a row not shown.
struct OrderCardContent
{
    QString playDay;  // "EEEE d MMMM" with showPlayDate and a readable play date
    QString playTime; // "HH:mm"
    QString posObservations;
    QString name;
    QString state; // the age, or the missing amount, or "order.status.completed"
    Argb stateColor = app_colors::white;
    QJsonArray tags; // tag identifiers
    QString origin;  // "order.resume_order_date" or "order.origin_shop"
    QString amount;  // amount " - " line count
    bool comment = false;
    QString observations;
};

OrderCardContent orderCardContent(const QJsonObject& order, const OrderCardOptions& options, const QDateTime& now);
// The height the rows of `content` take at the card's type sizes.
int orderCardHeight(const OrderCardContent& content, const OrderCardOptions& options);
void paintOrderCard(QPainter& painter, const QRect& rect, const OrderCardContent& content,
                    const OrderCardOptions& options);

class OrderCard : public QWidget
{
    Q_OBJECT
public:
    OrderCard(QJsonObject order, OrderCardOptions options, QWidget* parent = nullptr);

    const OrderCardContent& content() const { return m_content; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject m_order;
    OrderCardOptions m_options;
    OrderCardContent m_content;
};

// Rows of a JsonListModel of orders drawn as order cards, with a thin grey line between them.
class OrderCardDelegate final : public PaintedRowDelegate
{
    Q_OBJECT
public:
    OrderCardDelegate(OrderCardOptions options, QObject* parent = nullptr);

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    OrderCardOptions m_options;
};
