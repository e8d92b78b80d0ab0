#pragma once
// The one window of the app: shows the page of the current route, the dialogs opened over it and the
// banner; implements what core code may ask of the UI.

#include "core/ui_services.h"

#include <QMainWindow>
#include <QPointer>

class BannerHost;
class QStackedWidget;

class MainWindow final : public QMainWindow, public UiServices
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // UiServices
    void showBanner(const QString& text, Argb color) override;
    void navigate(const QString& route) override;
    void closeTopDialog() override;
    QString currentRoute() const override { return m_route; }

    // The window stands for a terminal's screen of `size`: it keeps that size whatever its pages and
    // dialogs ask for (a long text must not make it wider than the device).
    void keepScreenSize(QSize size);

    // Shows `page` as the whole content, without a route (the provisioning screen).
    void setRootPage(QWidget* page);
    QWidget* currentPage() const { return m_page; }
    BannerHost* bannerHost() const { return m_banner; }

Q_SIGNALS:
    void routeChanged(const QString& route);

private:
    void replacePage(QWidget* page);

    QWidget* m_area = nullptr;
    QPointer<QWidget> m_page;
    BannerHost* m_banner = nullptr;
    QString m_route;
};
