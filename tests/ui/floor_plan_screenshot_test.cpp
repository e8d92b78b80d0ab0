// Pictures of the floor-plan screens over the demo back-end, written to docs/ when
// POS_WRITE_SCREENSHOTS=1: the editor with a selected shape, its table and name dialogs, the add and
// remove dialogs, the live plan at large and phone sizes and an occupied table's actions.
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/loader/loader_helper.h"
#include "core/money.h"
#include "core/net/device_client.h"
#include "core/store/hive_helper.h"
#include "domain/floor_plan/floor_plan_page_state.h"
#include "domain/floor_plan/live_floor_plan_state.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "ui/common/super_dialog.h"
#include "ui/floor_plan/dialog_actions.h"
#include "ui/floor_plan/floor_plan_canvas.h"
#include "ui/floor_plan/live_floor_plan.h"
#include "ui/floor_plan/settings_floor_plan_page.h"
#include "ui/floor_plan/shape_painter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FloorPlanScreenshot : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DeviceClient client = getDioDevice();
        LoaderHelper loader;
        testenv::run(loader.loadResources(client));
        testenv::run(loader.loadFloorPlans(client));
    }

    QJsonObject seatedOrder(const QString& table, int seats, int teas)
    {
        const auto created = testenv::run(createOrder(table, QJsonValue(seats)));
        const QString id = created ? (*created)["order"]["_id"].toString() : QString();
        const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", teas}}};
        testenv::run(addLines(lines));
        QJsonObject order = testenv::run(fetchOrder(id, false)).value_or(QJsonObject());
        order.insert("leftToPayFormatted", formatCents(centsOf(order["leftToPay"], 0)));
        return order;
    }

    template <typename Page>
    static Page* place(kit_test::MainWindow& window, Page* page)
    {
        auto* layout = new QVBoxLayout(window.page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        QTest::qWait(50);
        return page;
    }

    // Opens a dialog with `open`, waits for `name`, saves the window with it, then closes it.
    template <typename Open>
    static void dialogPicture(kit_test::MainWindow& window, Open open, const QString& name, const QString& file,
                              std::function<void(QDialog*)> fill = {})
    {
        open();
        auto* dialog = openDialog<QDialog>(name);
        ASSERT_TRUE(dialog) << name.toStdString();
        if (fill)
            fill(dialog);
        QTest::qWait(80);
        grab::save(grab::composeWindow(&window.window, {dialog}), file);
        dialog->reject();
        QTest::qWait(30);
    }

    kit_test::ThemeApplied themed;
    RecordingUiServices ui;
};

} // namespace

TEST_F(FloorPlanScreenshot, EditorAndItsDialogs)
{
    const kit_test::LanguageApplied french(u"fr"_s);
    testenv::setDeviceModel("E800");
    kit_test::MainWindow window;
    window.window.resize(grab::kLarge);
    auto* page = place(window, new SettingsFloorPlanPage([] {}));
    auto* canvas = page->canvas();
    const QString table3 = page->state().model().components()[2].id;
    page->state().policy().onComponentTap(table3);
    QTest::qWait(50);
    EXPECT_TRUE(canvas->optionButton(u"floor_plan_option_bind"_s)->isVisible());
    grab::save(grab::composeWindow(&window.window), u"floor_plan_editor"_s);

    dialogPicture(
        window, [&] { static_cast<QAbstractButton*>(canvas->optionButton(u"floor_plan_option_bind"_s))->click(); },
        u"floor_plan_resources_dialog"_s, u"floor_plan_bind_dialog"_s);
    dialogPicture(
        window, [&] { static_cast<QAbstractButton*>(canvas->optionButton(u"floor_plan_option_rename"_s))->click(); },
        u"floor_plan_name_dialog"_s, u"floor_plan_rename_dialog"_s,
        [](QDialog* d) { d->findChild<QLineEdit*>(u"floor_plan_block_name"_s)->setText(u"Fenêtre"_s); });
    dialogPicture(
        window, [&] { page->findChild<QPushButton*>(u"floor_plan_add"_s)->click(); }, u"floor_plan_add_dialog"_s,
        u"floor_plan_add_dialog"_s,
        [](QDialog* d) { d->findChild<QLineEdit*>(u"floor_plan_add_name"_s)->setText(u"Salle 1"_s); });
    dialogPicture(
        window, [&] { page->findChild<QPushButton*>(u"floor_plan_remove"_s)->click(); }, u"floor_plan_remove_dialog"_s,
        u"floor_plan_remove_dialog"_s);
}

// The first plan with its first table made short (120 × 40): the plans as a tablet can leave them.
void shortenFirstTable()
{
    QJsonArray plans = floorPlansBox().get(u"list"_s).toArray();
    QJsonObject plan = plans.at(0).toObject();
    QJsonObject data = plan.value(u"data"_s).toObject();
    QJsonArray components = data.value(u"components"_s).toArray();
    QJsonObject first = components.at(0).toObject();
    first.insert(u"size"_s, QJsonObject{{"width", 120.0}, {"height", 40.0}});
    components.replace(0, first);
    data.insert(u"components"_s, components);
    plan.insert(u"data"_s, data);
    plans.replace(0, plan);
    floorPlansBox().put(u"list"_s, plans);
}

TEST_F(FloorPlanScreenshot, LivePlanAndTableActions)
{
    const kit_test::LanguageApplied french(u"fr"_s);
    shortenFirstTable();
    // Three occupied tables with something left to pay: the short one, a rectangle and the bar.
    const QJsonArray orders{seatedOrder(u"res_table_2"_s, 3, 2), seatedOrder(u"res_table_bar"_s, 5, 3),
                            seatedOrder(u"res_table_1"_s, 2, 1)};
    for (const auto& [model, size, file] : {std::tuple{"E800", grab::kLarge, "floor_plan_live_large"},
                                            std::tuple{"A920", grab::kTallPhone, "floor_plan_live_phone"}}) {
        testenv::setDeviceModel(QString::fromLatin1(model));
        kit_test::MainWindow window;
        window.window.resize(size);
        auto* live = place(window, new LiveFloorPlan(orders));
        QTest::qWait(50);
        EXPECT_GT(live->canvas()->paintedCount(), 0);
        // Every table's name, seats and amount inside its shape, the bar's and the short table's too.
        for (const auto& shape : live->state().policy().model().components()) {
            const auto look = live->state().policy().body(shape);
            ASSERT_TRUE(look);
            const floor_plan_ui::ShapeText text = floor_plan_ui::layOutShapeText(shape.type, shape.size, *look);
            const QPainterPath outline = floor_plan_ui::componentPath(shape.type, shape.size);
            EXPECT_EQ(text.label.text, look->label);
            EXPECT_TRUE(outline.contains(text.label.rect)) << look->label.toStdString();
            ASSERT_EQ(text.leftToPay.has_value(), look->leftToPay.has_value()) << look->label.toStdString();
            if (text.leftToPay) {
                EXPECT_TRUE(outline.contains(text.leftToPay->rect)) << look->label.toStdString();
            }
        }
        grab::save(grab::composeWindow(&window.window), QString::fromLatin1(file));
        if (QString::fromLatin1(model) == u"E800"_s) {
            dialogPicture(
                window,
                [&] {
                    fireAndForget(
                        DialogActions::present(orders[0].toObject(),
                                               {{"_id", "res_table_2"}, {"name", "Table 2"}, {"color", "#22C55E"}}),
                        "test");
                },
                u"floor_plan_dialog_actions"_s, u"floor_plan_dialog_actions"_s);
        }
    }
}
