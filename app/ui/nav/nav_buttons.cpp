#include "ui/nav/nav_buttons.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/settings.h"
#include "domain/stores/orders_model.h"
#include "ui/common/badge.h"
#include "ui/nav/bar_dialogs.h"
#include "ui/nav/nav_glyphs.h"
#include "ui/nav/nav_leave.h"
#include "ui/nav/scan_from_bar.h"

#include <QPainter>
#include <QPainterPath>

namespace {
QString wordOf(const char* text) { return QString::fromLatin1(text); }
} // namespace

NavRouteButton::NavRouteButton(char32_t glyph, const QString& word, const QString& target, bool guarded,
                               const QString& objectName, QWidget* parent)
    : NavIconButton(glyph, objectName, i18n(QStringLiteral("nav.") + word), parent), m_word(word), m_target(target)
{
    const bool active = uiServices().currentRoute().contains(m_word);
    setActive(active);
    setEnabled(!active);
    connect(this, &QAbstractButton::clicked, this, [this, guarded] {
        if (guarded)
            fireAndForget(bindingNavbarButton(m_target), "navigation button");
        else
            uiServices().navigate(m_target);
    });
}

void NavRouteButton::keepEnabledWhenActive() { setEnabled(true); }

HomeButton::HomeButton(QWidget* parent)
    : NavRouteButton(nav_glyphs::home, wordOf("dashboard"), routes::dashboard, true, QStringLiteral("homeButton"),
                     parent)
{
    m_badgeForm = settings::orderOnHoldAlert() && !settings::isCompactTerminal();
    if (!m_badgeForm)
        return;
    keepEnabledWhenActive();
    updateBadge();
    connect(&ordersModel(), &OrdersModel::changed, this, &HomeButton::updateBadge);
}

void HomeButton::updateBadge()
{
    if (ordersModel().totalCurrentOrdersMissingPayments() >= 1)
        badge()->set(QStringLiteral("!"), banner_colors::redAccent);
    else
        badge()->clear();
}

LiveButton::LiveButton(QWidget* parent)
    : NavRouteButton(nav_glyphs::live, wordOf("live"), routes::live, true, QStringLiteral("liveButton"), parent)
{}

PlanningButton::PlanningButton(QWidget* parent)
    : NavRouteButton(nav_glyphs::planning, wordOf("planning"), routes::planning, true, QStringLiteral("planningButton"),
                     parent)
{}

OrdersButton::OrdersButton(QWidget* parent)
    : NavRouteButton(nav_glyphs::orders, wordOf("orders"), routes::orders, true, QStringLiteral("ordersButton"), parent)
{
    keepEnabledWhenActive();
    updateBadge();
    connect(&ordersModel(), &OrdersModel::changed, this, &OrdersButton::updateBadge);
}

void OrdersButton::updateBadge()
{
    badge()->set(ordersModel().totalCurrentOrders() >= 1 ? QStringLiteral("!") : QStringLiteral("0"),
                 app_colors::primary);
}

SettingsButton::SettingsButton(QWidget* parent)
    : NavRouteButton(nav_glyphs::settings, wordOf("settings"), routes::settings, false,
                     QStringLiteral("settingsButton"), parent)
{}

RefreshButton::RefreshButton(std::function<void()> action, QWidget* parent)
    : NavIconButton(nav_glyphs::refresh, QStringLiteral("refreshButton"), i18n(QStringLiteral("general.refresh")),
                    parent)
{
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    updateBadge();
    connect(&settings::changes(), &Box::changed, this, &RefreshButton::updateBadge);
}

void RefreshButton::updateBadge()
{
    const bool stale = settings::needRefreshPlanning();
    if (stale && uiServices().currentRoute().contains(u"planning"))
        badge()->set(QStringLiteral("!"), banner_colors::redAccent);
    else if (existingBadge())
        badge()->clear();
}

AddOrderButton::AddOrderButton(QWidget* parent)
    : NavIconButton(0, QStringLiteral("addOrderButton"), i18n(QStringLiteral("nav.new_order")), parent)
{
    connect(this, &QAbstractButton::clicked, this, [] { fireAndForget(startNewOrder(), "new order button"); });
}

void AddOrderButton::paintGlyph(QPainter& painter, const QRectF& box, const QColor& color) const
{
    paintNewOrderMark(painter, box, color);
}

void AddOrderButton::paintNewOrderMark(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setRenderHint(QPainter::Antialiasing);

    // The receipt: a sheet with a torn (zigzag) bottom edge and three printed lines.
    QPainterPath receipt;
    receipt.moveTo(3, 1);
    receipt.lineTo(17, 1);
    receipt.lineTo(17, 20);
    for (int i = 0; i < 4; ++i) {
        const qreal x = 17 - i * 3.5;
        receipt.lineTo(x - 1.75, 22);
        receipt.lineTo(x - 3.5, 20);
    }
    receipt.closeSubpath();
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(receipt);
    painter.drawLine(QPointF(6.5, 6), QPointF(13.5, 6));
    painter.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    painter.drawLine(QPointF(6.5, 14), QPointF(10, 14));

    // The plus in a disc over the lower right corner, set off from the receipt by a ring of the
    // bar's colour so that both read at 24 pixels.
    const QColor bar = QColor::fromRgba(tw_colors::grey900);
    const QPointF centre(18, 17.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar);
    painter.drawEllipse(centre, 7.4, 7.4);
    painter.setBrush(color);
    painter.drawEllipse(centre, 6, 6);
    painter.setPen(QPen(bar, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-3, 0), centre + QPointF(3, 0));
    painter.drawLine(centre + QPointF(0, -3), centre + QPointF(0, 3));
    painter.restore();
}

ScanButton::ScanButton(QWidget* parent)
    : NavIconButton(nav_glyphs::scan, QStringLiteral("scanButton"), i18n(QStringLiteral("nav.scan")), parent)
{
    connect(this, &QAbstractButton::clicked, this, [] { fireAndForget(scanFromBar(), "scan button"); });
}

SearchButton::SearchButton(QWidget* parent)
    : NavIconButton(nav_glyphs::search, QStringLiteral("searchButton"), i18n(QStringLiteral("nav.search")), parent)
{
    connect(this, &QAbstractButton::clicked, this, [] { fireAndForget(openSearchDialog(), "search button"); });
}
