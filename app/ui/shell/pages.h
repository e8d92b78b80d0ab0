#pragma once
// Which widget each route shows. Features register their page builders here; a route without one
// shows a titled placeholder until its screen exists.

#include <QString>
#include <QWidget>

#include <functional>

using PageBuilder = std::function<QWidget*()>;

void registerPage(const QString& route, PageBuilder builder);
// Builds the page of `route` (which must be a route of the table).
QWidget* buildPage(const QString& route);
// The builders of every screen the app has; called once at start-up.
void registerAppPages();
// The screen of a device that has no configuration file yet.
QWidget* buildProvisioningPage();

// A page with a title only, for routes whose screens come later.
class StagingPage : public QWidget
{
    Q_OBJECT
public:
    explicit StagingPage(const QString& route, QWidget* parent = nullptr);
};
