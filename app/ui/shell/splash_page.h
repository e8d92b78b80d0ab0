#pragma once
// The page of "/splash": checks that the network answers (terminals only), runs the start-up loading
// while its ring follows the loaders' steps, then hands over to the payment-terminal login. A failed
// step leaves the page on that step with the error; a terminal without network shows the
// network-error view. Neither offers a control: the user restarts the application.

#include "core/event_bus.h"

#include <QString>
#include <QWidget>

class QLabel;
class QStackedWidget;
class ProgressRing;

class SplashScreenLoader : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreenLoader(QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    QString currentStep() const { return m_step; }
    bool networkError() const { return m_networkError; }
    // The failure that stopped the loading; empty while it runs.
    QString failure() const { return m_failure; }

private:
    void start();
    void onStep(const QString& key);
    void showNetworkError();
    void showFailure(const QString& message);
    void render();

    double m_progress = 0;
    QString m_step;
    bool m_networkError = false;
    QString m_failure;

    QStackedWidget* m_views = nullptr;
    ProgressRing* m_ring = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_error = nullptr;
};
