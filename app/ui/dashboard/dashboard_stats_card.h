#pragma once
// A tile of one figure over its label, on a dark card: the dashboard's statistics and the cash
// register's amount per payment mode. It does not react to taps; screens wrap it when they need to.

#include <QFrame>

class QLabel;

class DashboardStatsCard : public QFrame
{
    Q_OBJECT
public:
    DashboardStatsCard(const QString& value, const QString& label, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const;
    QString label() const;

private:
    QLabel* m_value = nullptr;
    QLabel* m_label = nullptr;
};
