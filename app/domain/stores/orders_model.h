#pragma once
// The day's orders as the dashboard and the orders badge show them. One store for the whole process
// (`ordersModel()`); `changed()` fires once per setting action and once per load that is kept.

#include "core/load_tag.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoroTask>

class OrdersModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int totalCurrentOrders READ totalCurrentOrders NOTIFY changed)
    Q_PROPERTY(int totalCurrentOrdersMissingPayments READ totalCurrentOrdersMissingPayments NOTIFY changed)
    Q_PROPERTY(QJsonArray currentOrders READ currentOrders NOTIFY changed)
    Q_PROPERTY(QJsonArray currentOrdersMissingPayments READ currentOrdersMissingPayments NOTIFY changed)

public:
    explicit OrdersModel(QObject* parent = nullptr);

    int totalCurrentOrders() const { return m_totalCurrentOrders; }
    int totalCurrentOrdersMissingPayments() const { return m_totalCurrentOrdersMissingPayments; }
    // Pending, on-hold and completed orders of the day, in the server's order.
    const QJsonArray& currentOrders() const { return m_currentOrders; }
    // Those of currentOrders whose "missingPayment" is above 0.
    const QJsonArray& currentOrdersMissingPayments() const { return m_currentOrdersMissingPayments; }

    // The counts as decimal texts (the badge), the lists unchanged.
    QString getTotalCurrentOrders() const { return QString::number(m_totalCurrentOrders); }
    QString getTotalCurrentOrdersMissingPayments() const
    {
        return QString::number(m_totalCurrentOrdersMissingPayments);
    }
    QJsonArray getCurrentOrders() const { return m_currentOrders; }
    QJsonArray getCurrentOrdersMissingPayments() const { return m_currentOrdersMissingPayments; }

    void setTotalCurrentOrders(int value);
    void setTotalCurrentOrdersMissingPayments(int value);
    void setCurrentOrders(const QJsonArray& value);
    void setCurrentOrdersMissingPayments(const QJsonArray& value);

    // The query of the day's listing: today on the device's clock, at most 100 orders, and with
    // `ownOnly` this device's serial number.
    static QJsonObject listingQuery(bool ownOnly);
    // Asks the server for the day's orders and fills the four values. A load overtaken by a later
    // one leaves nothing; a failed request (already reported by the client) leaves the values as
    // they were.
    QCoro::Task<void> loadOrders(bool ownOnly);
    // Fills the four values from a listing answer ({"orders": [...]}) with one changed().
    void apply(const QJsonValue& answer);

    // "name: value" for every value and computed value, joined by ",\n".
    QString toString() const;

    // Back to the initial values; a load under way is dropped. No signal.
    void reset();

signals:
    void changed();

private:
    int m_totalCurrentOrders = 0;
    int m_totalCurrentOrdersMissingPayments = 0;
    QJsonArray m_currentOrders;
    QJsonArray m_currentOrdersMissingPayments;
    LoadTag m_loadTag;
};

// The process's one orders store, made on first use.
OrdersModel& ordersModel();
