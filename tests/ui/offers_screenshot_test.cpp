// Pictures of the offers wizard (both steps) and the flows dialog on the demo back-end's offer rooms,
// at the large and the phone size: offers_wizard_*, offers_options_large, flows_dialog_large.
#include "core/clock.h"
#include "core/store/hive_helper.h"
#include "domain/flows/flows_day.h"
#include "domain/offers/offers_wizard_model.h"
#include "support/backend_fixture.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"
#include "ui/common/dialog_host.h"
#include "ui/common/theme.h"
#include "ui/flows/dialog_flows.h"
#include "ui/flows/room_flows.h"
#include "ui/offers/dialog_order_add_offers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace {

class OffersScreenshots : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel("WINDOWS");
        const QJsonValue data = backend().getJson("/__test/state")["data"];
        productsBox().put("list", data["products"]);
        roomsBox().put("list", data["rooms"]);
        tagsBox().put("list", data["tags"]);
        attributesBox().put("list", data["attributes"]);
        attributeValuesBox().put("list", data["attributeValues"]);
    }

    QJsonObject room(const QString& id)
    {
        for (const QJsonValue& r : roomsBox().get("list").toArray())
            if (r["_id"].toString() == id)
                return r.toObject();
        return {};
    }

    QJsonObject flowAt(const QString& roomId, int startsOn)
    {
        const auto flows = testenv::run(flow::fetchFlows(flow::parisDate(appclock::now()), roomId));
        for (const QJsonValue& f : flows.value_or(QJsonArray()))
            if (f["starts_on"].toInt() == startsOn)
                return f.toObject();
        return {};
    }

    // The wizard over a window of `size`, on a flow, with some quantities chosen.
    void grabWizard(const QSize& size, const QString& roomId, int startsOn, const QList<int>& plus, bool options,
                    const QString& name)
    {
        kit_test::MainWindow main;
        main.window.resize(size);
        QTest::qWait(20);
        auto* dialog = new DialogOrderAddOffers(room(roomId), flowAt(roomId, startsOn), {}, &main.window);
        showOnLayer(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->model()->roomOffers().isEmpty(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->findChildren<RoomFlow*>().isEmpty(); }, 10000));
        OffersWizardModel* model = dialog->model();
        for (int i = 0; i < plus.size(); ++i)
            for (int n = 0; n < plus[i]; ++n)
                testenv::run(model->changeQuantity(model->roomOffers()[i].toObject(), u'+'));
        if (options) {
            model->validate();
            ASSERT_EQ(model->step(), OffersWizardModel::Step::Options);
        }
        EXPECT_FALSE(dialog->findChild<QPushButton*>("offersRight")->isHidden());
        QTest::qWait(80);
        grab::save(grab::composeWindow(&main.window, {dialog}), name);
        delete dialog;
    }
};

TEST_F(OffersScreenshots, WizardBothStepsAndSizes)
{
    const kit_test::ThemeApplied themed;
    grabWizard(QSize(1280, 800), "room_vr", 570, {2, 3}, false, "offers_wizard_large");
    grabWizard(QSize(720, 1280), "room_vr", 570, {2, 3}, false, "offers_wizard_phone");
    grabWizard(QSize(1280, 800), "room_arena", 600, {2}, true, "offers_options_large");
}

TEST_F(OffersScreenshots, FlowsDialog)
{
    const kit_test::ThemeApplied themed;
    kit_test::MainWindow main;
    main.window.resize(1280, 800);
    QTest::qWait(20);
    auto* dialog = new DialogFlows(&main.window);
    showOnLayer(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dialog->view()->loader()->state() == flow::FlowsDayLoader::State::Loaded; }, 10000));
    EXPECT_EQ(dialog->view()->findChildren<RoomFlow*>().size(), 21);
    QTest::qWait(80);
    grab::save(grab::composeWindow(&main.window, {dialog}), "flows_dialog_large");
    delete dialog;
}

} // namespace
