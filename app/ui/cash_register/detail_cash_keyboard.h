#pragma once
// The cash counting keyboard of the check: a row per denomination (label, minus, count, plus) and "C".

#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <vector>

class QPushButton;

class DetailCashKeyboard : public QWidget
{
    Q_OBJECT
public:
    explicit DetailCashKeyboard(const QJsonObject& counts, QWidget* parent = nullptr);
    const QJsonObject& counts() const { return m_counts; }
    void step(const QString& key, int delta);
    void setCount(const QString& key, int count);
    void clear();

signals:
    void countsChanged(const QString& key, const QJsonObject& counts);
    void cleared();

private:
    void refresh();
    QJsonObject m_counts;
    std::vector<std::pair<QString, QPushButton*>> m_countButtons;
};
