#include "ui/settings/settings_page.h"

#include "core/i18n.h"
#include "core/platform.h"
#include "core/store/box.h"
#include "domain/settings.h"
#include "ui/cash_register/cash_pages.h"
#include "ui/cash_register/payment_location_actions_page.h"
#include "ui/common/app_icons.h"
#include "ui/common/by_layout.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/floor_plan/settings_floor_plan_page.h"
#include "ui/nav/large/dashboard_app_nav.h"
#include "ui/nav/phone/dashboard_app_nav.h"
#include "ui/settings/default_config_page.h"
#include "ui/settings/nfc_tag_page.h"
#include "ui/settings/reports_page.h"
#include "ui/settings/second_screen_pages.h"
#include "ui/settings/settings_tiles.h"
#include "ui/settings/ticket_config_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace tabs = settings_screen::tabs;

namespace {

char32_t glyphOf(const QString& tab)
{
    static const QHash<QString, char32_t> glyphs{
        {tabs::paymentStorageActions, icons::cashRegister},
        {tabs::xTicket, icons::listCheck},
        // The reports' own glyph is not in the bundled font: its nearest.
        {tabs::reports, icons::fileInvoiceDollar},
        {tabs::closeDay, icons::calendarCheck},
        {tabs::screenManage, icons::display},
        {tabs::screenImages, icons::images},
        {tabs::screenVideos, icons::video},
        {tabs::ticketConfig, icons::ticket},
        {tabs::nfcTag, icons::user},
        {tabs::defaultConfig, icons::gears},
        // The floor plan's own glyph is not in the bundled font: its nearest.
        {tabs::floorPlan, icons::tableCellsLarge},
    };
    return glyphs.value(tab);
}

// A header the phone closes with a tap anywhere on it; the large one only with its arrow.
class TabHeader : public QWidget
{
public:
    TabHeader(const QString& title, bool wholeHeaderReturns, std::function<void()> back)
        : m_wholeHeaderReturns(wholeHeaderReturns), m_back(std::move(back))
    {
        setObjectName(u"settingsTabHeader"_s);
        auto* arrow = new QPushButton(app_icons::glyph(icons::arrowLeft));
        arrow->setObjectName(u"settingsBack"_s);
        arrow->setFont(theme::iconFont(24));
        arrow->setFlat(true);
        arrow->setFixedSize(56, 56);
        arrow->setAccessibleName(i18n(u"general.back"_s));
        connect(arrow, &QPushButton::clicked, this, [this] { m_back(); });
        auto* text = ui::label(title, ui::TextRole::Title, {.objectName = u"settingsTabTitle"_s, .pixelSize = 24});
        setLayout(ui::hbox({arrow, {text, 1}}, {.margins = {8, 4, 8, 4}, .spacing = 8}));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_wholeHeaderReturns && event->button() == Qt::LeftButton)
            m_back();
    }

private:
    bool m_wholeHeaderReturns;
    std::function<void()> m_back;
};

} // namespace

SettingsPage::SettingsPage(Layout layout, QWidget* parent) : QWidget(parent), m_state(layout)
{
    setObjectName(u"settingsPage"_s);
    QWidget* bar = layout == Layout::Phone ? static_cast<QWidget*>(new phone::DashboardAppNav())
                                           : new large::DashboardAppNav({.pageName = u"dashboard"_s});
    bar->setFixedHeight(70);
    auto* body = new QWidget;
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    std::vector<ui::Item> rows{bar, {body, 1}};
    if (layout == Layout::Large && !m_state.version().isEmpty()) {
        auto* version = ui::label(i18n(u"general.version"_s, {{u"version"_s, m_state.version()}}), ui::TextRole::Muted,
                                  {.objectName = u"settingsVersion"_s, .alignment = Qt::AlignRight, .pixelSize = 12});
        rows.push_back(version);
    }
    setLayout(ui::vbox(rows, {.margins = {0, 0, 10, 10}}));
    redraw();
    // The menu reads the rights, the terminal login and the Z method at each drawing.
    connect(&settings::changes(), &Box::changed, this, [this] {
        if (m_state.currentTab().isEmpty())
            redraw();
    });
}

void SettingsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_state.currentTab().isEmpty() && platform().isDesktop())
        redraw();
}

void SettingsPage::openTab(const QString& tab)
{
    m_state.openTab(tab);
    redraw();
}

void SettingsPage::redraw()
{
    QWidget* next = m_state.currentTab().isEmpty() ? buildMenu() : buildTab();
    if (m_content) {
        // Hidden at once: the old view goes on a later turn, and must not show under the new one.
        m_content->hide();
        m_body->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = next;
    m_body->addWidget(m_content);
}

QWidget* SettingsPage::buildFullscreenTile()
{
    // The window's real mode: start-up opens it windowed whatever was stored.
    // The window's real mode (start-up opens it windowed whatever was stored); the menu is drawn again
    // when the page is shown in its window.
    const bool full = window()->isFullScreen();
    auto* tile = new SettingsMenuTile(
        full ? icons::maximize : icons::minimize,
        i18n(full ? u"settings.screen_display.fullscreen"_s : u"settings.screen_display.windowed"_s));
    tile->setObjectName(u"settingsTile_fullscreen"_s);
    connect(tile, &QAbstractButton::clicked, this, [this] {
        QWidget* top = window();
        const bool goFull = !top->isFullScreen();
        if (goFull)
            top->showFullScreen();
        else
            top->showNormal();
        settings::setFullscreen(goFull);
        redraw();
    });
    return tile;
}

QWidget* SettingsPage::buildMenu()
{
    const bool phone = m_state.layout() == Layout::Phone;
    auto* menu = new QWidget;
    menu->setObjectName(u"settingsMenu"_s);
    auto* sections = phone ? static_cast<QBoxLayout*>(new QVBoxLayout(menu)) : new QHBoxLayout(menu);
    sections->setContentsMargins(16, 16, 16, 16);
    sections->setSpacing(16);
    for (const settings_screen::SettingsSection& section : m_state.menu()) {
        auto* box = new QWidget;
        box->setObjectName(u"settingsSection_"_s + section.title.section(u'.', -1));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        column->addWidget(
            ui::label(i18n(section.title), ui::TextRole::Title,
                      {.objectName = u"settingsSectionTitle"_s, .pixelSize = 20, .weight = QFont::DemiBold}));
        for (const settings_screen::SettingsTile& entry : section.tiles) {
            if (entry.tab == tabs::fullscreen) {
                column->addWidget(buildFullscreenTile());
                continue;
            }
            auto* tile = new SettingsMenuTile(glyphOf(entry.tab), i18n(entry.label));
            tile->setObjectName(u"settingsTile_"_s + entry.tab);
            connect(tile, &QAbstractButton::clicked, this, [this, tab = entry.tab] { openTab(tab); });
            column->addWidget(tile);
        }
        column->addStretch();
        sections->addWidget(box, phone ? 0 : 1);
    }
    if (phone) {
        sections->addStretch();
        return ui::scrollArea(menu);
    }
    return menu;
}

QWidget* SettingsPage::buildTab()
{
    const QString tab = m_state.currentTab();
    QWidget* page = buildTabPage(tab);
    // The floor plan returns through its own callback and has no header.
    if (tab == tabs::floorPlan)
        return page;
    auto* frame = new QWidget;
    frame->setObjectName(u"settingsTab_"_s + tab);
    auto* header = new TabHeader(m_state.title(), m_state.layout() == Layout::Phone, [this] { openTab({}); });
    frame->setLayout(ui::vbox({header, {page, 1}}));
    return frame;
}

QWidget* SettingsPage::buildTabPage(const QString& tab)
{
    const Layout layout = m_state.layout();
    const auto backToMenu = [this] { openTab({}); };
    if (tab == tabs::defaultConfig)
        return new SettingsDefaultConfigPage(layout);
    if (tab == tabs::paymentStorageActions && layout == Layout::Large)
        return new SettingsPaymentLocationActionsPage;
    if (tab == tabs::xTicket)
        return buildXTicketPage();
    if (tab == tabs::closeDay && layout == Layout::Large)
        return new SettingsPaymentLocationCloseDayPage;
    if (tab == tabs::ticketConfig)
        return new SettingsTicketConfigPage(layout);
    if (tab == tabs::reports)
        return new SettingsPaymentLocationReports(layout);
    if (tab == tabs::nfcTag && layout == Layout::Large)
        return new SettingsNfcTagConfigPage(backToMenu);
    if (layout == Layout::Large && tab == tabs::screenManage)
        return new SettingsManageScreenPage;
    if (layout == Layout::Large && tab == tabs::screenImages)
        return new SettingsManageScreenImagesPage;
    if (layout == Layout::Large && tab == tabs::screenVideos)
        return new SettingsManageScreenVideosPage;
    if (tab == tabs::floorPlan && layout == Layout::Large)
        return new SettingsFloorPlanPage(backToMenu);
    // A tab this layout does not have shows nothing.
    return new QWidget;
}

phone::SettingsPage::SettingsPage(QWidget* parent) : ::SettingsPage(Layout::Phone, parent) {}

large::SettingsPage::SettingsPage(QWidget* parent) : ::SettingsPage(Layout::Large, parent) {}

QWidget* SettingsPageController::render() { return orEmptyPage(byLayout<phone::SettingsPage, large::SettingsPage>()); }
