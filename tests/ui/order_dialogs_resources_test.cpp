// The resource dialogs: tabs in the order pager, physical space, table whatever the configured order,
// the assign dialog handing the tapped id, and the change dialog marking the order's resources,
// assigning or removing per tap, ignoring a second tap while the first runs, and refusals.
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "ui/common/app_icons.h"
#include "ui/nav/nav_icon_button.h"
#include "ui/order_dialogs/resource_dialogs.h"
#include "ui/order_dialogs/resource_tabs.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QJsonArray resources()
{
    return QJsonArray{
        QJsonObject{{"_id", "res_table_1"}, {"type", "table"}, {"name", "Table 1"}, {"maximum_seats", 4}},
        QJsonObject{{"_id", "res_space_lounge"}, {"type", "physical-space"}, {"name", "Salon"}},
        QJsonObject{{"_id", "res_odd"}, {"type", "locker"}, {"name", "Casier"}},
        QJsonObject{{"_id", "res_table_2"}, {"type", "table"}, {"name", "Table 2"}},
        QJsonObject{{"_id", "res_pager_ghost"}, {"type", "pager"}, {"name", "Bipeur fantôme"}},
        QJsonObject{{"_id", "res_untyped"}, {"name", "Sans type"}},
    };
}

QStringList tabTexts(QWidget* dialog)
{
    QStringList out;
    auto* tabs = dialog->findChild<QTabWidget*>(u"resourceTabs"_s);
    for (int i = 0; tabs && i < tabs->count(); ++i)
        out.append(tabs->tabText(i));
    return out;
}

ResourceGrid* gridOf(QWidget* dialog, const QString& type)
{
    return dialog->findChild<ResourceGrid*>(u"resourceGrid_"_s + type);
}

void tapTile(QWidget* dialog, const QString& type, const QString& id)
{
    auto* tabs = dialog->findChild<QTabWidget*>(u"resourceTabs"_s);
    ResourceGrid* grid = gridOf(dialog, type);
    tabs->setCurrentWidget(grid);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(id).center());
}

} // namespace

TEST(ResourceGroups, PagerSpaceTableInThatOrderAndOtherTypesLeftOut)
{
    const QList<ResourceGroup> groups = groupResources(resources());
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups.at(0).type, u"pager"_s);
    EXPECT_EQ(groups.at(1).type, u"physical-space"_s);
    EXPECT_EQ(groups.at(2).type, u"table"_s);
    EXPECT_EQ(groups.at(2).resources.size(), 2);
    EXPECT_EQ(groups.at(2).resources.at(0)["_id"], "res_table_1");
    EXPECT_TRUE(groupResources(QJsonValue()).isEmpty());
    EXPECT_EQ(groupResources(QJsonArray{resources().at(0)}).size(), 1);
}

// Each tab shows its type's icon of the icon font beside its label: pager, door (a physical space),
// table; a tab whose group is left out takes its icon with it.
TEST(ResourceTabs, EachTabShowsTheIconOfItsType)
{
    TempStore store;
    auto pixels = [](const QIcon& icon) { return icon.pixmap(QSize(18, 18), 2.0).toImage(); };
    struct Case
    {
        QJsonArray resources;
        QStringList icons; // the icon font's names
    };
    const Case cases[] = {
        {resources(), {u"pager"_s, u"doorOpen"_s, u"table"_s}},
        {QJsonArray{resources().at(0)}, {u"table"_s}},
    };
    auto glyphIcon = [](const QString& name) { return navGlyphIcon(*app_icons::solid(name), app_colors::white, 18); };
    for (const Case& c : cases) {
        std::unique_ptr<QTabWidget> tabs(makeResourceTabs(groupResources(c.resources), 2, false, [](ResourceGrid*) {}));
        ASSERT_EQ(tabs->count(), c.icons.size());
        for (int i = 0; i < tabs->count(); ++i) {
            SCOPED_TRACE(tabs->tabText(i).toStdString());
            ASSERT_FALSE(tabs->tabIcon(i).isNull());
            EXPECT_EQ(pixels(tabs->tabIcon(i)), pixels(glyphIcon(c.icons.at(i))));
            for (const QString& other : {u"pager"_s, u"doorOpen"_s, u"table"_s})
                if (other != c.icons.at(i)) {
                    EXPECT_NE(pixels(tabs->tabIcon(i)), pixels(glyphIcon(other)));
                }
        }
    }
}

class ResourceDialogsTest : public LoggedInBackendFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel(QString::fromLatin1(GetParam()));
        configBox().put("resources", resources());
        window.resize(1280, 800);
        window.show();
    }
    RecordingUiServices ui;
    QMainWindow window;
};

TEST_P(ResourceDialogsTest, AssignHandsTheTappedIdAndCloseHandsNothing)
{
    auto task = OrderDialogAssignResourcesController::render();
    auto* dialog = openDialog<DialogAssignResourcesBase>(u"assignResourcesDialog"_s);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(tabTexts(dialog), (QStringList{i18n(u"resource.type.pager"_s), i18n(u"resource.type.physical_space"_s),
                                             i18n(u"resource.type.table"_s)}));
    tapTile(dialog, u"table"_s, u"res_table_2"_s);
    EXPECT_EQ(testenv::run(std::move(task)), std::optional<QString>(u"res_table_2"_s));

    auto closed = OrderDialogAssignResourcesController::render();
    dialog = openDialog<DialogAssignResourcesBase>(u"assignResourcesDialog"_s);
    ASSERT_TRUE(dialog);
    dialog->closeButton()->click();
    EXPECT_FALSE(testenv::run(std::move(closed)));
}

TEST_P(ResourceDialogsTest, ChangeMarksAssignsRemovesOncePerTapAndReportsRefusals)
{
    ASSERT_TRUE(testenv::run(createOrder(u"res_table_1"_s)));
    const QString id = currentOrderId();
    clearJournal();
    latency(std::chrono::milliseconds(200));

    auto task = OrderDialogChangeResourcesController::render();
    auto* dialog = openDialog<DialogChangeResourcesBase>(u"changeResourcesDialog"_s);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->state()->selected(), QStringList{"res_table_1"});

    // A double tap on a tile sends one request.
    tapTile(dialog, u"table"_s, u"res_table_2"_s);
    tapTile(dialog, u"table"_s, u"res_table_2"_s);
    tapTile(dialog, u"table"_s, u"res_table_1"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->state()->selected() == QStringList{"res_table_2"}; }));
    const QJsonArray assigned = requests("/api/v2/orders/" + id + "/assign-resource");
    ASSERT_EQ(assigned.size(), 1);
    EXPECT_EQ(
        assigned.at(0)["body"],
        QJsonObject({{"resource", "res_table_2"}, {"quantity", 1}, {"method", "teams"}, {"seats", QJsonValue()}}));
    EXPECT_EQ(requests("/api/v2/orders/" + id + "/remove-resource").size(), 1);

    // A resource the server does not know: a red banner, the mark unchanged.
    tapTile(dialog, u"pager"_s, u"res_pager_ghost"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return !dialog->state()->pending(u"res_pager_ghost"_s); }));
    EXPECT_EQ(dialog->state()->selected(), QStringList{"res_table_2"});
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_TRUE(ui.banners.last().text.startsWith(i18n(u"general.error_occurred"_s) + u' '));

    // The dialog fetched nothing; its opener fetches once it has closed.
    EXPECT_TRUE(requests("/api/v2/pos/orders/" + id + "/fetch").isEmpty());
    dialog->reject();
    EXPECT_TRUE(testenv::run(std::move(task)));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ResourceDialogsTest, ::testing::Values("A920", "E800"));
