#pragma once
// The state and rules of the discount dialog, shared by its twins: a percentage or an amount typed on
// the keypad or taken from a preset, an optional name, and the map handed to the opener.

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

class DialogOrderDiscountState final : public QObject
{
    Q_OBJECT
public:
    static constexpr std::array<int, 8> kPresets{5, 10, 15, 20, 25, 50, 75, 100};

    explicit DialogOrderDiscountState(QObject* parent = nullptr) : QObject(parent) {}

    // Whole percent in percent mode, cents in amount mode; digits as typed (leading zeros kept).
    const QString& customDiscountValue() const { return m_value; }
    bool amountMode() const { return m_amountMode; }
    const QString& name() const { return m_name; }

    // Switching the mode starts again from "0".
    void setAmountMode(bool on);
    // A key "0" to "9" or "00": appended (a lone "0" is replaced); a percentage stops at 100.
    void pressKey(const QString& key);
    void clear();
    // A preset replaces the value: the percentage, or that many currency units.
    void pickPreset(int preset);
    void setName(const QString& name);

    // "<value> %" or the amount as money.
    QString display() const;
    QString presetLabel(int preset) const;

    // The map for the opener: {"name", "mode" "charged", "percent_off" | "amount_off"}; nothing, with
    // a red banner "general.value_required", while the value is empty or zero ("0", "00").
    std::optional<QJsonObject> apply() const;

Q_SIGNALS:
    void changed();

private:
    QString m_value = QStringLiteral("0");
    bool m_amountMode = false;
    QString m_name;
};
