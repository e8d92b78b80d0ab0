#pragma once
// The buttons every top bar shares: the five screen buttons (home, live, planning, orders,
// settings), refresh, new order, scan and search. Each reads what it shows (the current route, the
// settings, the rights) when it is made; the bars are made again by their screens. The user's avatar
// with the logout is in avatar_button.h.

#include "ui/nav/nav_icon_button.h"

#include <QString>

#include <functional>

// A button that opens one screen. On that screen (the current route contains the button's word) it
// is the active one: underlined, and disabled unless it keeps a badge there.
class NavRouteButton : public NavIconButton
{
    Q_OBJECT
public:
    const QString& word() const { return m_word; }
    const QString& target() const { return m_target; }

protected:
    // `guarded`: the route is left through bindingNavbarButton (the settings button goes straight).
    NavRouteButton(char32_t glyph, const QString& word, const QString& target, bool guarded, const QString& objectName,
                   QWidget* parent);
    // A button that keeps its badge on its own screen stays enabled there.
    void keepEnabledWhenActive();

private:
    QString m_word;
    QString m_target;
};

// "/dashboard". With `posOrderOnHoldAlert` on a device other than the A920 it carries a red "!" while
// one of today's orders misses a payment, and then stays enabled on the dashboard too.
class HomeButton final : public NavRouteButton
{
    Q_OBJECT
public:
    explicit HomeButton(QWidget* parent = nullptr);
    bool hasBadgeForm() const { return m_badgeForm; }

private:
    void updateBadge();
    bool m_badgeForm = false;
};

class LiveButton final : public NavRouteButton
{
    Q_OBJECT
public:
    explicit LiveButton(QWidget* parent = nullptr);
};

class PlanningButton final : public NavRouteButton
{
    Q_OBJECT
public:
    explicit PlanningButton(QWidget* parent = nullptr);
};

// "/orders", always with a primary badge: "!" while today has current orders, "0" otherwise. It stays
// enabled on the order list (a tap opens it again).
class OrdersButton final : public NavRouteButton
{
    Q_OBJECT
public:
    explicit OrdersButton(QWidget* parent = nullptr);

private:
    void updateBadge();
};

// "/settings", opened straight (nothing to check on the way).
class SettingsButton final : public NavRouteButton
{
    Q_OBJECT
public:
    explicit SettingsButton(QWidget* parent = nullptr);
};

// Runs its action. While the config box's "needRefreshPlanning" is set and the current route is a
// planning one it carries a red "!"; it looks again whenever the config box changes.
class RefreshButton final : public NavIconButton
{
    Q_OBJECT
public:
    // An empty action gives a button that does nothing.
    explicit RefreshButton(std::function<void()> action = {}, QWidget* parent = nullptr);

private:
    void updateBadge();
};

// Empties the current order and opens "/order-create" (startNewOrder). Its image is the app's own
// new-order mark.
class AddOrderButton final : public NavIconButton
{
    Q_OBJECT
public:
    explicit AddOrderButton(QWidget* parent = nullptr);

    // The new-order mark in `box`: a receipt with a plus in a disc over its lower corner.
    static void paintNewOrderMark(QPainter& painter, const QRectF& box, const QColor& color);

protected:
    void paintGlyph(QPainter& painter, const QRectF& box, const QColor& color) const override;
};

// Reads a code and hands it to the scan dispatcher: the camera scan dialog on a virtual device, the
// terminal's rear camera otherwise.
class ScanButton final : public NavIconButton
{
    Q_OBJECT
public:
    explicit ScanButton(QWidget* parent = nullptr);
};

// Opens the order search.
class SearchButton final : public NavIconButton
{
    Q_OBJECT
public:
    explicit SearchButton(QWidget* parent = nullptr);
};
