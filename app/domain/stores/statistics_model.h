#pragma once
// The period's statistics the server computes, as the texts the dashboard shows. One store for the
// whole process (`statisticsModel()`); `changed()` fires once per setting action and once per load
// that is kept.

#include "core/load_tag.h"

#include <QJsonValue>
#include <QObject>
#include <QString>

#include <QCoroTask>

class StatisticsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString nbPeriodBookings READ nbPeriodBookings NOTIFY changed)
    Q_PROPERTY(QString nbPeriodPlayers READ nbPeriodPlayers NOTIFY changed)
    Q_PROPERTY(QString nbPeriodMaxPlayersSlots READ nbPeriodMaxPlayersSlots NOTIFY changed)
    Q_PROPERTY(QString nbPeriodSlots READ nbPeriodSlots NOTIFY changed)
    Q_PROPERTY(QString nbPeriodBookedSlots READ nbPeriodBookedSlots NOTIFY changed)
    Q_PROPERTY(QString periodFillRate READ periodFillRate NOTIFY changed)
    Q_PROPERTY(QString periodPlayerFillRate READ periodPlayerFillRate NOTIFY changed)
    Q_PROPERTY(QString amountPeriodPayments READ amountPeriodPayments NOTIFY changed)
    Q_PROPERTY(QString amountPeriodOrders READ amountPeriodOrders NOTIFY changed)

public:
    explicit StatisticsModel(QObject* parent = nullptr);

    // Counts as decimal texts.
    const QString& nbPeriodBookings() const { return m_nbPeriodBookings; }
    const QString& nbPeriodPlayers() const { return m_nbPeriodPlayers; }
    const QString& nbPeriodMaxPlayersSlots() const { return m_nbPeriodMaxPlayersSlots; }
    const QString& nbPeriodSlots() const { return m_nbPeriodSlots; }
    const QString& nbPeriodBookedSlots() const { return m_nbPeriodBookedSlots; }
    // Fill rates with two decimals and a point, no percent sign ("37.50").
    const QString& periodFillRate() const { return m_periodFillRate; }
    const QString& periodPlayerFillRate() const { return m_periodPlayerFillRate; }
    // Money texts of amounts the server gives in currency units.
    const QString& amountPeriodPayments() const { return m_amountPeriodPayments; }
    const QString& amountPeriodOrders() const { return m_amountPeriodOrders; }

    QString getNbPeriodBookings() const { return m_nbPeriodBookings; }
    QString getNbPeriodPlayers() const { return m_nbPeriodPlayers; }
    QString getNbPeriodMaxPlayersSlots() const { return m_nbPeriodMaxPlayersSlots; }
    QString getNbPeriodSlots() const { return m_nbPeriodSlots; }
    QString getNbPeriodBookedSlots() const { return m_nbPeriodBookedSlots; }
    QString getPeriodFillRate() const { return m_periodFillRate; }
    QString getPeriodPlayerFillRate() const { return m_periodPlayerFillRate; }
    QString getAmountPeriodPayments() const { return m_amountPeriodPayments; }
    QString getAmountPeriodOrders() const { return m_amountPeriodOrders; }

    void setNbPeriodBookings(const QString& value);
    void setNbPeriodPlayers(const QString& value);
    void setNbPeriodMaxPlayersSlots(const QString& value);
    void setNbPeriodSlots(const QString& value);
    void setNbPeriodBookedSlots(const QString& value);
    void setPeriodFillRate(const QString& value);
    void setPeriodPlayerFillRate(const QString& value);
    void setAmountPeriodPayments(const QString& value);
    void setAmountPeriodOrders(const QString& value);

    // Asks the server for its current period's statistics and fills the nine texts. A load
    // overtaken by a later one leaves nothing; a failed request (already reported by the client)
    // leaves the texts as they were.
    QCoro::Task<void> loadStatistics();
    // Fills the nine texts from a dashboard answer with one changed(). A missing, null or empty key
    // reads as 0, and so does a value that is not a finite number ("inf", "nan", "1e999", "twelve").
    void apply(const QJsonValue& answer);

    // "name: value" for every value and computed value, joined by ",\n".
    QString toString() const;

    // Back to the initial (empty) texts; a load under way is dropped. No signal.
    void reset();

signals:
    void changed();

private:
    void set(QString& field, const QString& value);

    QString m_nbPeriodBookings;
    QString m_nbPeriodPlayers;
    QString m_nbPeriodMaxPlayersSlots;
    QString m_nbPeriodSlots;
    QString m_nbPeriodBookedSlots;
    QString m_periodFillRate;
    QString m_periodPlayerFillRate;
    QString m_amountPeriodPayments;
    QString m_amountPeriodOrders;
    LoadTag m_loadTag;
};

// The process's one statistics store, made on first use.
StatisticsModel& statisticsModel();
