#pragma once
// The settings screen ("/settings"): a menu of tiles grouped in sections, or one tab under its header
// with a back arrow. The twins only arrange: what the menu holds and which tab is open live in
// `SettingsPageState`.

#include "domain/settings_screen/settings_menu.h"

#include <QWidget>

class QVBoxLayout;

class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    const settings_screen::SettingsPageState& state() const { return m_state; }
    // Opens a tab (the empty key: the menu) and redraws.
    void openTab(const QString& tab);

protected:
    SettingsPage(Layout layout, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    QWidget* buildMenu();
    QWidget* buildTab();
    QWidget* buildTabPage(const QString& tab);
    QWidget* buildFullscreenTile();

    settings_screen::SettingsPageState m_state;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_content = nullptr;
};

namespace phone {
class SettingsPage : public ::SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class SettingsPage : public ::SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
};
} // namespace large

namespace SettingsPageController {
// The layout's screen; an empty page on a model of no layout.
QWidget* render();
} // namespace SettingsPageController
