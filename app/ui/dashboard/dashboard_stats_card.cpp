#include "ui/dashboard/dashboard_stats_card.h"

#include "core/colors.h"
#include "ui/common/label.h"
#include "ui/common/look.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DashboardStatsCard::DashboardStatsCard(const QString& value, const QString& label, QWidget* parent) : QFrame(parent)
{
    setObjectName(u"dashboardStatsCard"_s);
    ui::setRole(this, "card");
    m_value = ui::label(
        value, ui::TextRole::Title,
        {.objectName = u"statsValue"_s, .alignment = Qt::AlignCenter, .pixelSize = 30, .weight = QFont::DemiBold});
    m_label = ui::label(label, ui::TextRole::Body,
                        {.objectName = u"statsLabel"_s, .alignment = Qt::AlignCenter, .pixelSize = 16});
    ui::setTextColor(m_label, app_colors::whiteOpacity50);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    column->addStretch();
    column->addWidget(m_value);
    column->addWidget(m_label);
    column->addStretch();
}

void DashboardStatsCard::setValue(const QString& value) { m_value->setText(value); }

QString DashboardStatsCard::value() const { return m_value->text(); }

QString DashboardStatsCard::label() const { return m_label->text(); }
