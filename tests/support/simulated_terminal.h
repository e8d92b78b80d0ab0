#pragma once
// The fixture of the end-to-end tests of the card terminal's roads on a logged-in till, against the
// demo back-end: the terminal's native side simulated on the platform channels, and a current order
// of ten teas (30.00) to pay.

#include "support/backend_fixture.h"
#include "terminal_sim/terminal_simulator.h"

#include <QJsonArray>
#include <QString>

#include <memory>

class SimulatedTerminalFixture : public LoggedInBackendFixture
{
protected:
    // Waits for the print queue, then takes the simulator and the app's channel handlers away.
    void TearDown() override;

    // The simulator of terminal `model` on the channels (in place of one installed before), and the
    // app's handlers of what the terminal sends.
    void startSimulator(const QString& model);
    // This till as payment terminal `model` (phone layout) logged in to its card terminal (a merchant
    // code and a token), the simulator on its channels.
    void startTerminalTill(const QString& model);
    // A new current order of ten teas, 30.00 left to pay, in `orderId`; the journal emptied after it.
    // Callers return when HasFatalFailure().
    void createTeaOrder();

    // The payments posted to the order, the updates of one of them, and the transactions the terminal
    // was asked for, in order (const, so that indexing them reads: `posts()[0]["body"]`).
    const QJsonArray posts();
    const QJsonArray updates(const QString& paymentId);
    const QJsonArray transactions() const;
    // How many entries of the app's log carry `message`.
    static int logged(const QString& message);

    std::unique_ptr<TerminalSimulator> simulator;
    QString orderId;
};
