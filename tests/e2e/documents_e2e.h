#pragma once
// What the order documents' tests against the demo back-end share: a logged-in terminal over the
// seeded orders, the terminal simulator when a test asks for it, and the dialogs' buttons and fields
// found by name.

#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/common/super_dialog.h"
#include "ui/documents/server_pdf_pane.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace documents_e2e {

inline void click(QWidget& root, const char* name)
{
    auto* button = root.findChild<QPushButton*>(name);
    ASSERT_TRUE(button) << name;
    ASSERT_FALSE(button->isHidden()) << name; // offered (its tab may be the other one)
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
}

inline bool offered(QWidget& root, const char* name)
{
    auto* button = root.findChild<QPushButton*>(name);
    return button && !button->isHidden();
}

// Answers the confirmation named `name` with "general.yes".
inline void confirm(const char* name)
{
    auto* dialog = openDialog<SuperDialog>(name);
    ASSERT_TRUE(dialog) << name;
    dialog->validateButton()->click();
}

inline bool shown(ServerPdfPane* pane)
{
    return testenv::waitFor([pane] { return pane->state() == ServerPdfPane::State::Shown; });
}

inline QString valueOf(QWidget& root, const char* name)
{
    auto* label = root.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

inline bool plainPaidOrder(const QJsonObject& o)
{
    return o["status"] != "cancelled" && o["origin"] != "sub" && o["amount_charged"].toInteger() > 0;
}

} // namespace documents_e2e

class DocumentsE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDesktop(false);
        testenv::setDeviceModel("E800");
        loadSeedLists({"products", "rooms", "attributes", "attributeValues", "customerCategories"});
    }

    void TearDown() override
    {
        simulator.reset();
        LoggedInBackendFixture::TearDown();
    }

    void useSimulator(const QString& model)
    {
        testenv::setDeviceModel(model);
        TerminalSimulatorOptions options;
        options.model = model;
        simulator = std::make_unique<TerminalSimulator>(options);
        simulator->install();
    }

    // The first seeded order with a total, fetched into the boxes.
    QString openSeededOrder(const std::function<bool(const QJsonObject&)>& pick)
    {
        QJsonObject order;
        for (const QJsonValue& o : backend().getJson("/__test/state")["orders"]["orders"].toArray())
            if (order.isEmpty() && pick(o.toObject()))
                order = o.toObject();
        const QString id = order["_id"].toString();
        EXPECT_FALSE(id.isEmpty());
        EXPECT_TRUE(testenv::run(fetchOrder(id)));
        return id;
    }

    QStringList pdfRequests()
    {
        QStringList out;
        for (const QString& p : paths(journal()))
            if (p.endsWith("/pdf"))
                out.append(p);
        return out;
    }

    RecordingUiServices ui;
    std::unique_ptr<TerminalSimulator> simulator;
};
