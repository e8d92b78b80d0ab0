#include "ui/dashboard/dashboard_filter_panel.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "domain/dashboard/dashboard_state.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/plain_text.h"
#include "ui/common/theme.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QPushButton* smallButton(const QString& key, const QString& name)
{
    auto* button = new QPushButton(i18n(key));
    button->setObjectName(name);
    ui::setButtonColors(button, tw_colors::grey700, app_colors::white, {.padding = 6});
    return button;
}

} // namespace

DashboardFilterPanel::DashboardFilterPanel(DashboardState* state, bool large, QWidget* page)
    : QFrame(page), m_state(state), m_large(large), m_slide(new QPropertyAnimation(this, "pos", this))
{
    setObjectName(u"dashboardFilterPanel"_s);
    setAttribute(Qt::WA_StyledBackground);
    ui::setRole(this, "panel");
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);
    m_content = column;
    auto* close = new QPushButton(app_icons::glyph(icons::close));
    close->setObjectName(u"dashboardFilterClose"_s);
    close->setFont(theme::iconFont(20));
    ui::setButtonColors(close, tw_colors::grey800, app_colors::white, {.padding = 8});
    connect(close, &QPushButton::clicked, this, &DashboardFilterPanel::close);
    setLayout(ui::vbox(
        {{close, 0, Qt::AlignLeft},
         {ui::scrollArea(
              inner, {.objectName = u"dashboardFilterScroll"_s, .horizontal = Qt::ScrollBarAlwaysOff, .bare = true}),
          1}},
        {.margins = {8, 8, 8, 8}, .spacing = 4}));
    m_slide->setDuration(180);
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        if (!m_open)
            hide();
    });
    connect(state, &DashboardState::changed, this, &DashboardFilterPanel::refill);
    refill();
    hide();
}

void DashboardFilterPanel::refill()
{
    ui::clearLayout(m_content);
    std::vector<ui::Item> items;
    if (m_large) {
        items.emplace_back(ui::label(i18n(u"dashboard.order_filters"_s), ui::TextRole::Title, {.pixelSize = 20}));
        auto* own = new QCheckBox(i18n(u"settings.only_this_pos"_s));
        own->setObjectName(u"dashboardOwnDevice"_s);
        own->setChecked(m_state->filterOwn());
        connect(own, &QCheckBox::toggled, m_state, [state = m_state](bool on) { state->setFilterOwn(on); });
        items.emplace_back(own);
        auto* line = new QFrame;
        ui::setRole(line, "divider");
        line->setFixedHeight(1);
        items.emplace_back(line);
        items.emplace_back(ui::label(i18n(u"dashboard.booking_filters"_s), ui::TextRole::Title, {.pixelSize = 20}));
    }
    const auto section = [&](const QString& heading, const QString& kind, const QJsonArray& list, int perRow) {
        auto* all = smallButton(u"general.all"_s, u"filterAll_"_s + kind);
        auto* none = smallButton(u"general.none"_s, u"filterNone_"_s + kind);
        connect(all, &QPushButton::clicked, m_state, [state = m_state, kind] { state->actionFilters(kind, true); });
        connect(none, &QPushButton::clicked, m_state, [state = m_state, kind] { state->actionFilters(kind, false); });
        auto* head = new QWidget;
        head->setLayout(ui::hbox({{ui::label(i18n(heading), ui::TextRole::Body, {.pixelSize = 17}), 1}, all, none},
                                 {.spacing = 8}));
        items.emplace_back(head);
        auto* chips = new QWidget;
        auto* grid = new QGridLayout(chips);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(6);
        int index = 0;
        for (const QJsonValue& record : list) {
            const QString id = jsonToText(getIn(record, u"_id"));
            const bool rooms = kind == u"rooms";
            QString text = rooms ? getInString(record, u"pos_display_name") : QString();
            if (text.isEmpty())
                text = getInString(record, u"name");
            const bool selected = rooms ? m_state->roomSelected(id) : m_state->premiseSelected(id);
            auto* chip = new QPushButton(ui::plainButtonText(text));
            chip->setObjectName(u"chip_"_s + id);
            chip->setMinimumHeight(36);
            // The grid's columns share the panel's width; a long name is cut, never widens it.
            chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            chip->setFont(theme::font(13));
            ui::plainToolTip(chip, text);
            ui::setButtonColors(chip,
                                selected ? convertToColorFromRGB(getInString(record, u"color")) : tw_colors::grey700,
                                app_colors::white, {.padding = 3});
            connect(chip, &QPushButton::clicked, m_state, [state = m_state, id, rooms] {
                if (rooms)
                    state->toggleRoom(id);
                else
                    state->togglePremise(id);
            });
            grid->addWidget(chip, index / perRow, index % perRow);
            ++index;
        }
        for (int column = 0; column < perRow; ++column)
            grid->setColumnStretch(column, 1);
        items.emplace_back(chips);
    };
    if (!m_large || !m_state->premises().isEmpty())
        section(u"room.premises"_s, u"premises"_s, m_state->premises(), 2);
    section(u"room.plural"_s, u"rooms"_s, m_state->rooms(), 3);
    items.push_back(ui::stretch());
    ui::addItems(m_content, items);
}

void DashboardFilterPanel::place()
{
    auto* page = parentWidget();
    const int width = m_large ? qMax(320, int(page->width() * 0.3)) : page->width();
    resize(width, page->height());
    if (m_slide->state() != QAbstractAnimation::Running)
        move(page->width() - (m_open ? width : 0), 0);
}

void DashboardFilterPanel::open()
{
    if (m_open)
        return;
    m_open = true;
    place();
    show();
    raise();
    auto* page = parentWidget();
    m_slide->stop();
    m_slide->setStartValue(QPoint(page->width(), 0));
    m_slide->setEndValue(QPoint(page->width() - width(), 0));
    m_slide->start();
}

void DashboardFilterPanel::close()
{
    if (!m_open)
        return;
    m_open = false;
    auto* page = parentWidget();
    m_slide->stop();
    m_slide->setStartValue(pos());
    m_slide->setEndValue(QPoint(page->width(), 0));
    m_slide->start();
}
