// Pictures of the linked-orders views (the phone sheet and the large dialog over the seeded family) and
// of the order search with results, over a themed window, written to docs/ when
// POS_WRITE_SCREENSHOTS=1.
#include "support/backend_fixture.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/orders/order_search.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/text_fit.h"
#include "ui/common/theme.h"
#include "ui/common/wrapping_header.h"
#include "ui/live/live_card.h"
#include "ui/order_dialogs/search_dialog.h"
#include "ui/order_dialogs/sub_order_views.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class LinkedOrdersScreenshot : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::optional<QJsonArray> found = testenv::run(searchOrders(u"F-MAIN"_s));
        ASSERT_TRUE(found && found->size() == 1);
        const std::optional<QJsonObject> order = testenv::run(fetchOrder(getInString(found->at(0), u"_id")));
        ASSERT_TRUE(order);
        main = *order;
    }

    kit_test::ThemeApplied themed;
    RecordingUiServices ui;
    QJsonObject main;
};

} // namespace

TEST_F(LinkedOrdersScreenshot, SheetAndDialog)
{
    {
        testenv::setDeviceModel("A920");
        kit_test::MainWindow window;
        window.window.resize(grab::kTallPhone);
        window.page->setStyleSheet(u"background: %1;"_s.arg(theme::css(app_colors::midnight)));
        QTest::qWait(20);
        auto* content = new BottomSheetSubOrder(main);
        auto* sheet = new BottomSheet(content, &window.window);
        sheet->setAnimationDuration(0);
        QCoro::Task<int> shown = showBottomSheet(sheet);
        ASSERT_TRUE(testenv::waitFor([&] { return content->cards() && content->cards()->linkCards().size() == 2; }));
        QTest::qWait(100);
        grab::save(grab::composeWindow(&window.window), u"linked_orders_phone"_s);
        sheet->dismiss();
        QCoro::waitFor(shown);
    }
    {
        testenv::setDeviceModel("E800");
        kit_test::MainWindow window;
        window.window.resize(grab::kLarge);
        QTest::qWait(20);
        auto* dialog = new DialogSubOrder(main, &window.window);
        QCoro::Task<int> shown = showDialog(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        ASSERT_TRUE(testenv::waitFor([&] { return dialog->cards()->linkCards().size() == 2; }));
        // The main card with its drawer open.
        dialog->cards()->mainCard()->openDrawer();
        QTest::qWait(300);
        QTest::qWait(50);
        const QImage image = grab::composeWindow(&window.window, {dialog});
        EXPECT_FALSE(image.isNull());
        grab::save(image, u"linked_orders_large"_s);
        dialog->reject();
        QCoro::waitFor(shown);
    }
}

TEST_F(LinkedOrdersScreenshot, Search)
{
    for (const auto& [model, size, name] : {std::tuple{"A920", grab::kTallPhone, "order_search_phone"},
                                            std::tuple{"E800", grab::kLarge, "order_search_large"}}) {
        testenv::setDeviceModel(QString::fromLatin1(model));
        kit_test::MainWindow window;
        window.window.resize(size);
        QTest::qWait(20);
        auto* dialog = new SearchDialog(&window.window);
        QCoro::Task<int> shown = showDialog(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->field()->setText(u"c"_s);
        dialog->search();
        ASSERT_TRUE(testenv::waitFor([&] { return dialog->orders()->rowCount() > 3; }));
        QTest::qWait(50);
        QTest::qWait(50);
        grab::save(grab::composeWindow(&window.window, {dialog}), QString::fromLatin1(name));
        dialog->reject();
        QCoro::waitFor(shown);
    }
}

namespace {

TEST_F(LinkedOrdersScreenshot, SearchTitlesAndBadgesStayWholeInFrench)
{
    // The search's grid on both layouts and the demo's narrow phone window, in French: no column
    // title runs over its neighbour and no status badge or cell is cut ("Terminée", "Remboursée").
    const kit_test::LanguageApplied french(u"fr"_s);
    for (const auto& [model, size] :
         {std::pair{"A920", grab::kTallPhone}, std::pair{"A920", QSize(400, 760)}, std::pair{"E800", grab::kLarge}}) {
        testenv::setDeviceModel(QString::fromLatin1(model));
        kit_test::MainWindow window;
        window.window.resize(size);
        QTest::qWait(20);
        auto* dialog = new SearchDialog(&window.window);
        QCoro::Task<int> shown = showDialog(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->field()->setText(u"c"_s);
        dialog->search();
        ASSERT_TRUE(testenv::waitFor([&] { return dialog->orders()->rowCount() > 3; }));
        QTest::qWait(50);
        QTableView* grid = dialog->grid();
        auto* header = qobject_cast<WrappingHeader*>(grid->horizontalHeader());
        ASSERT_NE(header, nullptr) << model;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QRect section(header->sectionViewportPosition(c), 0, header->sectionSize(c), header->height());
            EXPECT_TRUE(
                ui::textFits(header->title(c), header->titleFont(section, c), header->titleRect(section, c).size()))
                << model << ": " << header->title(c).toStdString();
        }
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex index = grid->model()->index(r, Orders::Status);
            const QString status = index.data().toString();
            const QRect inner = grid->visualRect(index).adjusted(6, 4, -6, -4);
            EXPECT_EQ(OrderSearchDelegate::statusBadge(status, inner).text, status) << model;
        }
        // The other cells: a date, a name or a word shrinks or wraps, never cut (a narrow window
        // scrolls sideways instead).
        for (const int column : {Orders::Date, Orders::Reference, Orders::PlayDate, Orders::Type, Orders::Customer}) {
            const QModelIndex index = grid->model()->index(0, column);
            const QRect inner = grid->visualRect(index).adjusted(6, 4, -6, -4);
            const QString text = index.data().toString();
            EXPECT_TRUE(ui::textFits(text, ui::fittingFont(text, inner.size(), 15, 10), inner.size()))
                << model << " " << size.width() << ": " << text.toStdString();
        }
        dialog->reject();
        QCoro::waitFor(shown);
    }
}

} // namespace
