#pragma once
// The fixture of the end-to-end tests that start a real payment terminal: its native side simulated
// (as `scripts/demo --device` runs it), provisioned against the demo back-end, the real window
// started up to a PIN login of "claire", with (unless told otherwise) its real-time connection to the
// back-end. The test clock is left to follow the time that passes (`waitUntil`), as on the device.

#include "support/backend_fixture.h"
#include "support/grab_helper.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/shell/main_window.h"

#include <QJsonArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class OrderAddLinePage;

class StartedTerminalFixture : public ProvisionedBackendFixture
{
protected:
    struct Start
    {
        QString model = QStringLiteral("A920");
        // The window's size; with keepScreenSize, the size it keeps as the program makes it for a
        // phone terminal, else a window of that size that may grow.
        QSize size = grab::kTallPhone;
        bool keepScreenSize = false;
        // The back-end as the real-time server, the start waiting until the socket is connected.
        bool realtime = true;
    };

    // Callers return when HasFatalFailure().
    void startTerminal(const Start& start);
    void TearDown() override;

    // The event loop runs until `done`, the app's clock following the time that passes once logged in.
    bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000);

    // The current page once it is a T (nullptr when it does not come).
    template <typename T>
    T* page()
    {
        T* found = nullptr;
        static_cast<void>(waitUntil([&] {
            found = qobject_cast<T*>(window->currentPage());
            return found != nullptr;
        }));
        return found;
    }

    // Runs `step` and waits until the page shown before is gone, as the app's event loop does
    // before the next tap.
    void replacePage(const std::function<void()>& step);

    // A new current order, opened on the order screen.
    QString openNewOrder();
    // The phone order screen's "+": the add-line page, with the cart it shows.
    OrderAddLinePage* openAddLines();

    // The products of order lines, in order.
    static QStringList productsIn(const QJsonArray& lines);

    testenv::InFrench french;
    std::unique_ptr<TerminalSimulator> simulator;
    std::unique_ptr<MainWindow> window;

private:
    TestClock* clock_ = nullptr;
};
