// The floor-plan editor page against the demo back-end, large layout offscreen: adding a plan, drawing
// on a zoomed and panned canvas (drop, resize, duplicate, bind, rename), saving and reopening; a refused
// add, removing, a failed listing, the favourite star, overlapping reloads and one request at a time.
#include "core/i18n.h"
#include "core/loader/loader_helper.h"
#include "core/net/device_client.h"
#include "core/store/hive_helper.h"
#include "domain/floor_plan/floor_plan_page_state.h"
#include "domain/floor_plan/live_floor_plan_state.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/taps.h"
#include "support/test_env.h"
#include "ui/common/super_dialog.h"
#include "ui/floor_plan/floor_plan_canvas.h"
#include "ui/floor_plan/settings_floor_plan_page.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using floor_plan_ui::FloorPlanCanvas;

namespace {

// A press, moves in steps and a release: a real drag of the mouse, whose screen position does not
// follow the widget when the widget itself moves under it.
void drag(QWidget* widget, QPointF from, QPointF to)
{
    const QPointF screen = widget->mapToGlobal(from);
    testenv::sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, screen);
    for (int i = 1; i <= 4; ++i) {
        const QPointF step = (to - from) * i / 4.0;
        testenv::sendMouse(widget, QEvent::MouseMove, from + step, Qt::LeftButton, screen + step);
    }
    testenv::sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton, screen + (to - from));
}

// A palette shape dropped with the dragged copy's corner at `corner` (a real drag cannot run offscreen).
void dropShape(FloorPlanCanvas* canvas, const QString& type, QPointF corner)
{
    QMimeData data;
    data.setData(floor_plan_ui::shapeMime, type.toUtf8());
    data.setData(floor_plan_ui::hotSpotMime, QByteArray("30,20"));
    const QPointF at = corner + QPointF(30, 20);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
}

class FloorPlanEditorTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadBoxes();
        clearJournal();
    }

    static void loadBoxes()
    {
        DeviceClient client = getDioDevice();
        LoaderHelper loader;
        testenv::run(loader.loadResources(client));
        testenv::run(loader.loadFloorPlans(client));
    }

    std::unique_ptr<SettingsFloorPlanPage> openPage()
    {
        auto page = std::make_unique<SettingsFloorPlanPage>([this] { ++backs; });
        page->resize(1280, 800);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }

    static QStringList planIds(const QJsonArray& plans)
    {
        QStringList ids;
        for (const QJsonValue& p : plans)
            ids << p["_id"].toString();
        return ids;
    }

    QJsonArray listings() { return requests(api("/floor-plans/listing"), "GET"); }

    RecordingUiServices ui;
    int backs = 0;
};

} // namespace

TEST_F(FloorPlanEditorTest, AddDrawSaveAndReopenAtTheSavedScaleAndPosition)
{
    clear({"floorPlans"});
    loadBoxes();
    clearJournal();
    auto page = openPage();
    EXPECT_FALSE(page->findChild<QWidget*>("floor_plan_body")->isVisible()) << "no plan: no body";
    EXPECT_FALSE(page->findChild<QComboBox*>("floor_plan_select")->isVisible());
    EXPECT_TRUE(page->findChild<QPushButton*>("floor_plan_add")->isVisible());
    page->findChild<QPushButton*>("floor_plan_back")->click();
    EXPECT_EQ(backs, 1);

    page->findChild<QPushButton*>("floor_plan_add")->click();
    auto* dialog = openDialog<SuperDialog>("floor_plan_add_dialog");
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit*>("floor_plan_add_name")->setText("Salle 1");
    dialog->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return page->state().currentFloorPlan() && listings().size() == 1; }));
    const QJsonArray posts = requests(api("/floor-plans"), "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0]["body"].toObject(), QJsonObject({{"name", "Salle 1"}}));
    EXPECT_TRUE(listings().at(0).toObject()["headers"].toObject()["authorization"].toString().startsWith("Bearer "));
    EXPECT_EQ((*page->state().currentFloorPlan())["name"], "Salle 1");
    EXPECT_EQ(page->findChild<QLabel*>("floor_plan_name")->text(), "Salle 1");
    EXPECT_TRUE(page->findChild<QWidget*>("floor_plan_body")->isVisible());
    EXPECT_EQ(floorPlansBox().get("list").toArray().size(), 1);
    const QString planId = page->state().currentId();

    FloorPlanCanvas* canvas = page->canvas();
    auto& model = page->state().model();
    page->state().canvas().setPlacement(0.5, QPointF(-100, 40));
    dropShape(canvas, "rect", QPointF(100, 140));
    ASSERT_EQ(model.size(), 1);
    const QString rect = model.components()[0].id;
    EXPECT_EQ(model.component(rect)->position, QPointF(400, 200));
    EXPECT_EQ(model.component(rect)->size, QSizeF(120, 72));
    EXPECT_EQ(canvas->viewRect(rect), QRectF(100, 140, 60, 36)) << "shown at half size";
    EXPECT_FALSE(model.component(rect)->shape().isHighlightVisible) << "a drop is not selected";

    // Select it, then grow it by its handle: view deltas divided by the scale.
    testenv::tapAt(canvas, QPointF(130, 158));
    ASSERT_TRUE(model.component(rect)->shape().isHighlightVisible);
    QWidget* corner = canvas->resizeCorner();
    ASSERT_TRUE(corner->isVisible());
    EXPECT_EQ(corner->geometry().topLeft() + QPoint(12, 12), QPoint(160, 176));
    EXPECT_EQ(canvas->optionButton("floor_plan_option_delete")->pos(), QPoint(100 - 24, 140 - 48));
    drag(corner, QPointF(12, 12), QPointF(32, 22));
    EXPECT_EQ(model.component(rect)->size, QSizeF(160, 92));

    static_cast<QAbstractButton*>(canvas->optionButton("floor_plan_option_duplicate"))->click();
    ASSERT_EQ(model.size(), 2);
    const QString copy = page->state().policy().selected();
    ASSERT_NE(copy, rect);
    EXPECT_EQ(model.component(copy)->position, QPointF(420, 220));

    static_cast<QAbstractButton*>(canvas->optionButton("floor_plan_option_bind"))->click();
    auto* tables = openDialog<SuperDialog>("floor_plan_resources_dialog");
    ASSERT_TRUE(tables);
    auto* table3 = tables->findChild<QPushButton*>("floor_plan_table_res_table_3");
    ASSERT_TRUE(table3);
    table3->click();
    ASSERT_TRUE(testenv::waitFor([&] { return model.component(copy)->shape().resource.has_value(); }));
    EXPECT_EQ(*model.component(copy)->shape().resource, "res_table_3");

    static_cast<QAbstractButton*>(canvas->optionButton("floor_plan_option_rename"))->click();
    auto* naming = openDialog<SuperDialog>("floor_plan_name_dialog");
    ASSERT_TRUE(naming);
    naming->findChild<QLineEdit*>("floor_plan_block_name")->setText("Fenêtre");
    naming->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return model.component(copy)->shape().text == "Fenêtre"; }));

    clearJournal();
    page->findChild<QPushButton*>("floor_plan_save")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return listings().size() == 1 && !ui.banners.isEmpty(); }));
    const QJsonArray saves = requests(api("/floor-plans/" + planId), "POST");
    ASSERT_EQ(saves.size(), 1);
    const QJsonObject data = saves[0]["body"]["data"].toObject();
    EXPECT_EQ(data["canvas_scale"].toDouble(), 0.5);
    EXPECT_EQ(data["canvas_position"].toObject(), QJsonObject({{"dx", -100}, {"dy", 40}}));
    const QJsonArray components = data["components"].toArray();
    ASSERT_EQ(components.size(), 2);
    EXPECT_EQ(components[0]["size"].toObject(), QJsonObject({{"width", 160}, {"height", 92}}));
    EXPECT_EQ(components[1]["position"].toObject(), QJsonObject({{"dx", 420}, {"dy", 220}}));
    EXPECT_EQ(
        components[1]["component"].toObject(),
        QJsonObject({{"highlight", false}, {"resource", "res_table_3"}, {"borderWidth", 2}, {"text", "Fenêtre"}}));
    EXPECT_EQ(components[0]["component"]["highlight"], false);
    // The banner's key is the one of the catalogues, shown translated.
    EXPECT_EQ(ui.banners.last().text, i18n("general.update_done"));
    EXPECT_NE(ui.banners.last().text, "general.update_done");
    EXPECT_NE(ui.banners.last().text, "genral.update_done");

    page.reset();
    auto reopened = openPage();
    EXPECT_EQ(reopened->state().currentId(), planId);
    EXPECT_DOUBLE_EQ(reopened->state().canvas().scale(), 0.5);
    EXPECT_EQ(reopened->state().canvas().position(), QPointF(-100, 40));
    ASSERT_EQ(reopened->state().model().size(), 2);
    EXPECT_EQ(reopened->state().model().components()[1].shape().text, "Fenêtre");
    EXPECT_TRUE(reopened->state().policy().selected().isEmpty());
}

TEST_F(FloorPlanEditorTest, EmptyNameSendsNothingBlanksGoAsTypedARefusalKeepsTheNameASuccessEmptiesIt)
{
    auto page = openPage();
    page->findChild<QPushButton*>("floor_plan_add")->click();
    auto* dialog = openDialog<SuperDialog>("floor_plan_add_dialog");
    ASSERT_TRUE(dialog);
    dialog->validateButton()->click();
    QTest::qWait(50);
    EXPECT_TRUE(dialog->isVisible()) << "an empty name keeps the dialog open";
    dialog->findChild<QLineEdit*>("floor_plan_add_name")->setText("   ");
    dialog->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    const QJsonArray posts = requests(api("/floor-plans"), "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0]["body"].toObject(), QJsonObject({{"name", "   "}}));
    EXPECT_EQ(ui.banners.last().color, banner_colors::redAccent);
    EXPECT_FALSE(ui.banners.last().text.isEmpty());
    EXPECT_TRUE(listings().isEmpty()) << "nothing reloaded";

    page->findChild<QPushButton*>("floor_plan_add")->click();
    auto* again = openDialog<SuperDialog>("floor_plan_add_dialog");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->findChild<QLineEdit*>("floor_plan_add_name")->text(), "   ");
    again->findChild<QLineEdit*>("floor_plan_add_name")->setText("Salle 2");
    again->validateButton()->click();
    // The listing is recorded when it is asked for; the page takes the new plan when its answer is in.
    const auto showsNewPlan = [&] {
        const auto& current = page->state().currentFloorPlan();
        return current && (*current)["name"] == "Salle 2";
    };
    ASSERT_TRUE(testenv::waitFor([&] { return listings().size() == 1 && showsNewPlan(); }));

    // A successful reload empties the input.
    page->findChild<QPushButton*>("floor_plan_add")->click();
    auto* emptied = openDialog<SuperDialog>("floor_plan_add_dialog");
    ASSERT_TRUE(emptied);
    EXPECT_EQ(emptied->findChild<QLineEdit*>("floor_plan_add_name")->text(), "");
    emptied->closeButton()->click();
}

TEST_F(FloorPlanEditorTest, RemoveAsksPostsShowsTheGreenBannerAndListsAgain)
{
    auto page = openPage();
    ASSERT_EQ(page->state().currentId(), "fp_main");
    page->findChild<QPushButton*>("floor_plan_remove")->click();
    auto* question = openDialog<SuperDialog>("floor_plan_remove_dialog");
    ASSERT_TRUE(question);
    EXPECT_TRUE(requests(api("/floor-plans/fp_main/remove")).isEmpty()) << "nothing before the answer";
    question->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return listings().size() == 1 && page->state().currentId() != "fp_main"; }));
    const QJsonArray removes = requests(api("/floor-plans/fp_main/remove"), "POST");
    ASSERT_EQ(removes.size(), 1);
    EXPECT_EQ(removes[0]["body"].toObject(), QJsonObject());
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_EQ(ui.banners.last().text, i18n("general.remove_done"));
    EXPECT_EQ(ui.banners.last().color, tw_colors::green600);
    EXPECT_EQ(planIds(page->state().floorPlans()), QStringList({"fp_terrace", "fp_empty"}));
    EXPECT_EQ(page->state().currentId(), "fp_terrace");
    EXPECT_EQ(page->findChild<QComboBox*>("floor_plan_select")->count(), 2);
}

TEST_F(FloorPlanEditorTest, AFailedListingKeepsTheBoxTheListThePlanAndTheDrawing)
{
    auto page = openPage();
    dropShape(page->canvas(), "oval", QPointF(300, 300));
    const int shapes = page->state().model().size();
    failNext("GET", api("/floor-plans/listing"));
    testenv::run(page->state().reload(std::nullopt));
    EXPECT_EQ(listings().size(), 1);
    EXPECT_EQ(planIds(floorPlansBox().get("list").toArray()), QStringList({"fp_main", "fp_terrace", "fp_empty"}));
    EXPECT_EQ(planIds(page->state().floorPlans()), QStringList({"fp_main", "fp_terrace", "fp_empty"}));
    EXPECT_EQ(page->state().currentId(), "fp_main");
    EXPECT_EQ(page->state().model().size(), shapes);
    // The live view made now still finds its plans.
    floor_plan::LiveFloorPlanState live;
    EXPECT_EQ(live.floorPlans().size(), 3);
}

TEST_F(FloorPlanEditorTest, TheStarKeepsTheDrawingAndTheLiveViewOpensTheFavourite)
{
    auto page = openPage();
    auto* select = page->findChild<QComboBox*>("floor_plan_select");
    select->setCurrentIndex(1);
    Q_EMIT select->activated(1);
    ASSERT_EQ(page->state().currentId(), "fp_terrace");
    // The terrace's numeric texts: its scale and position, the unknown shape kept.
    EXPECT_DOUBLE_EQ(page->state().canvas().scale(), 0.75);
    EXPECT_EQ(page->state().canvas().position(), QPointF(20, 0));
    EXPECT_EQ(page->state().model().size(), 4);
    dropShape(page->canvas(), "rect", QPointF(400, 400));
    ASSERT_EQ(page->state().model().size(), 5);

    auto* star = page->findChild<floor_plan_ui::FavoriteButton*>("floor_plan_favorite");
    EXPECT_FALSE(star->isFavorite());
    star->click();
    EXPECT_TRUE(star->isFavorite());
    EXPECT_EQ(configBox().get("floorPlan").toObject()["_id"], "fp_terrace");
    page->resize(1024, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->state().model().size(), 5) << "a star press and a resize keep what was drawn";

    floor_plan::LiveFloorPlanState live;
    EXPECT_EQ(live.currentId(), "fp_terrace");

    select->setCurrentIndex(0);
    Q_EMIT select->activated(0);
    EXPECT_FALSE(star->isFavorite());
    EXPECT_EQ(page->state().model().size(), 6) << "the main plan's six shapes, the drop dropped";
    select->setCurrentIndex(1);
    Q_EMIT select->activated(1);
    EXPECT_TRUE(star->isFavorite());
    EXPECT_EQ(page->state().model().size(), 4) << "choosing a plan loads it as saved";

    star->click();
    EXPECT_TRUE(configBox().get("floorPlan").isNull());
}

TEST_F(FloorPlanEditorTest, TheNewestReloadWinsAndOneChangeIsSentAtATime)
{
    auto page = openPage();
    const QJsonArray plans = page->state().floorPlans();
    latency(std::chrono::milliseconds(600));
    auto older = page->state().reload(plans[2].toObject());
    QTest::qWait(100);
    latency(std::chrono::milliseconds(0));
    testenv::run(page->state().reload(plans[1].toObject()));
    EXPECT_EQ(page->state().currentId(), "fp_terrace");
    testenv::run(std::move(older));
    EXPECT_EQ(page->state().currentId(), "fp_terrace") << "the older reload, finished last, is dropped";
    EXPECT_EQ(listings().size(), 2);

    clearJournal();
    latency(std::chrono::milliseconds(300));
    auto first = page->state().saveCurrent();
    EXPECT_TRUE(page->state().busy());
    EXPECT_FALSE(testenv::run(page->state().saveCurrent())) << "a second save is not sent while one is under way";
    EXPECT_FALSE(testenv::run(page->state().removeCurrent()));
    EXPECT_FALSE(testenv::run(page->state().add("Salle 2")));
    EXPECT_TRUE(testenv::run(std::move(first)));
    EXPECT_EQ(requests(api("/floor-plans/fp_terrace"), "POST").size(), 1);
    EXPECT_TRUE(requests(api("/floor-plans"), "POST").isEmpty());
    EXPECT_FALSE(page->state().busy());
}
