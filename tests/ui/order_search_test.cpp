// The order search: the cells of a result (dates in the organisation's zone and in Paris, "/" without a
// slot or booking, customer types, amounts, status badges, the lock) and the dialog against the demo
// back-end: nothing sent for an empty field, blanks sent as typed, Enter does not search, a refusal
// empties the grid, a failure keeps it, a reopened dialog is empty, a tap on a reference opens it.
#include "support/backend_fixture.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_lines.h"
#include "domain/order/order_requests.h"
#include "ui/order_dialogs/search_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString api(const QString& path) { return u"/api/v2"_s + path; }

QString dateText(QDate day, QTime time)
{
    const QDateTime wall(day, time, parisZone());
    return formatSkeleton(wall, u"yMd") + u' ' + formatSkeleton(wall, u"jm");
}

} // namespace

TEST(OrderSearchCells, TableOfResults)
{
    TempStore store;
    configBox().put("timezone", "America/New_York");
    const QJsonObject person{{"user", QJsonObject{{"name", QJsonObject{{"full", "Émile Perrin"}}}}}};
    struct Case
    {
        const char* name;
        QJsonObject result;
        std::function<void(const OrderSearchCells&)> check;
    };
    const QList<Case> cases{
        {"dates: validation in the organisation's zone, play date in Paris",
         {{"date", "2026-07-14T08:00:00.000Z"},
          {"play_date", "2026-07-14T08:00:00.000Z"},
          {"lines", QJsonArray{QJsonObject{{"slot", "slot_1"}}}}},
         [](const OrderSearchCells& c) {
             EXPECT_EQ(c.date, dateText(QDate(2026, 7, 14), QTime(4, 0)));
             EXPECT_EQ(c.playDate, dateText(QDate(2026, 7, 14), QTime(10, 0)));
         }},
        {"a booking line counts, a null slot does not",
         {{"play_date", "2026-01-05T18:30:00Z"},
          {"lines", QJsonArray{QJsonObject{{"slot", QJsonValue()}}, QJsonObject{{"booking", "bk_1"}}}}},
         [](const OrderSearchCells& c) { EXPECT_EQ(c.playDate, dateText(QDate(2026, 1, 5), QTime(19, 30))); }},
        {"no slot nor booking: a slash",
         {{"play_date", "2026-01-05T18:30:00Z"},
          {"lines", QJsonArray{QJsonObject{{"slot", QJsonValue()}, {"booking", QJsonValue()}}}}},
         [](const OrderSearchCells& c) { EXPECT_EQ(c.playDate, u"/"_s); }},
        {"a person",
         {{"customer", person}},
         [](const OrderSearchCells& c) {
             EXPECT_EQ(c.type, i18n(u"customer.type.private"_s));
             EXPECT_EQ(c.customer, u"Émile Perrin"_s);
         }},
        {"a company",
         {{"customer", QJsonObject{{"is_company", true}}}},
         [](const OrderSearchCells& c) {
             EXPECT_EQ(c.type, i18n(u"customer.type.company"_s));
             EXPECT_EQ(c.customer, QString());
         }},
        {"a public administration",
         {{"customer", QJsonObject{{"is_company", true}, {"is_public_administration", true}}}},
         [](const OrderSearchCells& c) { EXPECT_EQ(c.type, i18n(u"customer.type.public_administration"_s)); }},
        {"the flag alone is not a company",
         {{"customer", QJsonObject{{"is_public_administration", true}}}},
         [](const OrderSearchCells& c) { EXPECT_EQ(c.type, i18n(u"customer.type.private"_s)); }},
        {"amount in cents",
         {{"amount_charged", 12345}},
         [](const OrderSearchCells& c) { EXPECT_EQ(c.amount, formatCurrency(123.45)); }},
        {"on hold: blue, translated",
         {{"status", "on-hold"}, {"reference", "C1001"}},
         [](const OrderSearchCells& c) {
             EXPECT_EQ(c.statusColor, 0xFF60A5FAu);
             EXPECT_EQ(c.status, getOrderStatusTranslated(u"on-hold"_s));
             EXPECT_EQ(c.reference, u"C1001"_s);
             EXPECT_FALSE(c.locked);
         }},
        {"locked", {{"locked", true}}, [](const OrderSearchCells& c) { EXPECT_TRUE(c.locked); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(orderSearchCells(c.result));
    }
    const QList<std::pair<const char*, Argb>> colours{
        {"failed", 0xFFFCA5A5},    {"cancelled", 0xFFFCA5A5}, {"pending", 0xFFFEF3C7}, {"on-hold", 0xFF60A5FA},
        {"completed", 0xFF34D399}, {"refunded", 0xFF34D399},  {"draft", 0xFFFCA5A5},   {"", 0xFFFCA5A5}};
    for (const auto& [status, colour] : colours)
        EXPECT_EQ(orderStatusBadgeColor(QString::fromLatin1(status)), colour) << status;
}

class OrderSearchDialogTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        window.resize(1280, 800);
        window.show();
        clearJournal();
    }

    SearchDialog* openDialog(QCoro::Task<void>& task)
    {
        task = SearchDialog::present();
        return testenv::waitForDialog<SearchDialog>();
    }

    QJsonArray searches() { return requests(api("/orders/search/json"), u"GET"_s); }

    RecordingUiServices ui;
    QMainWindow window;
};

// The phone's columns are too narrow for a title of two words on one line.
TEST(OrderSearchTitles, OnTwoLinesTheyBreakAtTheBlankNearestTheMiddle)
{
    Orders orders;
    const auto title = [&orders](Orders::Column column) {
        return orders.headerData(column, Qt::Horizontal).toString();
    };
    EXPECT_EQ(title(Orders::Amount), u"Total incl. tax"_s);
    orders.setTitlesOnTwoLines(true);
    EXPECT_EQ(title(Orders::Date), u"Validated\non"_s);
    EXPECT_EQ(title(Orders::Amount), u"Total\nincl. tax"_s);
    EXPECT_EQ(title(Orders::Reference), u"Order"_s);
}

TEST_F(OrderSearchDialogTest, EmptySendsNothingBlanksGoAsTypedEnterDoesNotSearch)
{
    QCoro::Task<void> task = []() -> QCoro::Task<void> { co_return; }();
    SearchDialog* dialog = openDialog(task);
    ASSERT_TRUE(dialog);
    dialog->searchButton()->click();
    QTest::qWait(100);
    EXPECT_TRUE(searches().isEmpty());

    QTest::keyClicks(dialog->field(), u"F-"_s);
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_TRUE(searches().isEmpty());
    EXPECT_TRUE(dialog->isVisible());

    dialog->field()->setText(u"  "_s);
    dialog->searchButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return searches().size() == 1; }));
    EXPECT_EQ(searches().at(0)["query"]["q"].toString(), u"  "_s);
    dialog->reject();
    testenv::run(std::move(task));
}

TEST_F(OrderSearchDialogTest, ResultsRefusalFailureReopenAndATapOnAReferenceOpensTheOrder)
{
    QCoro::Task<void> task = []() -> QCoro::Task<void> { co_return; }();
    SearchDialog* dialog = openDialog(task);
    ASSERT_TRUE(dialog);
    dialog->field()->setText(u"F-"_s);
    dialog->searchButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->orders()->rowCount() == 3; }));
    EXPECT_EQ(dialog->orders()->index(0, Orders::Reference).data().toString(), u"F-MAIN"_s);
    EXPECT_EQ(dialog->orders()->headerData(Orders::Date, Qt::Horizontal).toString(), i18n(u"order.validated_on"_s));

    // No answer: the rows stay. A refusal: the grid empties.
    failNext(u"GET"_s, api("/orders/search/json"), 500);
    dialog->searchButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    QTest::qWait(50);
    EXPECT_EQ(dialog->orders()->rowCount(), 3);
    failNext(FailRule{.method = u"GET"_s,
                      .path = api("/orders/search/json"),
                      .status = 200,
                      .body = QJsonObject{{"success", false}}});
    dialog->searchButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->orders()->rowCount() == 0; }));

    // Again with results; a tap on another cell does nothing, on the reference it opens the order.
    dialog->searchButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->orders()->rowCount() == 3; }));
    const QString id = getInString(dialog->orders()->results().at(1), u"_id");
    QTableView* grid = dialog->grid();
    grid->resize(grid->width(), 400);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(dialog->orders()->index(1, Orders::Customer)).center());
    QTest::qWait(100);
    EXPECT_TRUE(ui.routes.isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(dialog->orders()->index(1, Orders::Reference)).center());
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes, QStringList{routes::order});
    EXPECT_EQ(currentOrderId(), id);
    dialog->reject();
    testenv::run(std::move(task));

    // Reopened: an empty grid and an empty field.
    SearchDialog* again = openDialog(task);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->orders()->rowCount(), 0);
    EXPECT_TRUE(again->field()->text().isEmpty());
    again->reject();
    testenv::run(std::move(task));
}
