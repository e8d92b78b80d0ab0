#include "ui/order_dialogs/dialog_order_discount_state.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/ui_services.h"

namespace {
using namespace Qt::StringLiterals;
} // namespace

void DialogOrderDiscountState::setAmountMode(bool on)
{
    if (m_amountMode == on)
        return;
    m_amountMode = on;
    m_value = u"0"_s;
    Q_EMIT changed();
}

void DialogOrderDiscountState::pressKey(const QString& key)
{
    if (m_value == u"0")
        m_value.clear();
    m_value += key;
    if (!m_amountMode && m_value.toLongLong() > 100)
        m_value = u"100"_s;
    Q_EMIT changed();
}

void DialogOrderDiscountState::clear()
{
    m_value = u"0"_s;
    Q_EMIT changed();
}

void DialogOrderDiscountState::pickPreset(int preset)
{
    m_value = QString::number(m_amountMode ? qint64(preset) * 100 : qint64(preset));
    Q_EMIT changed();
}

void DialogOrderDiscountState::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT changed();
}

QString DialogOrderDiscountState::display() const
{
    if (m_amountMode)
        return formatCents(m_value.toLongLong());
    return m_value + u" %"_s;
}

QString DialogOrderDiscountState::presetLabel(int preset) const
{
    if (preset == 100)
        return i18n(u"discount.free"_s);
    return QString::number(preset) + (m_amountMode ? u" €"_s : u" %"_s);
}

std::optional<QJsonObject> DialogOrderDiscountState::apply() const
{
    // "00" is a zero as well: a discount of nothing is refused like an empty one.
    bool ok = false;
    const qint64 number = m_value.toLongLong(&ok);
    if (m_value.isEmpty() || !ok || number == 0) {
        alertBanner(i18n(u"general.value_required"_s), banner_colors::redAccent);
        return std::nullopt;
    }
    QJsonObject map{{u"name"_s, m_name}, {u"mode"_s, u"charged"_s}};
    if (m_amountMode)
        map.insert(u"amount_off"_s, moneyText(number));
    else
        map.insert(u"percent_off"_s, m_value);
    return map;
}
