// The linked-orders views against the demo back-end, in both layouts: the cards (main, then the
// sub-orders of 09:00 and 10:00), the main card's own left to pay, "order.add_link_order" posting
// once under the shown order and opening "/order" on the new order. And the order card itself: its
// footer, its drawer and the badge of waiting preparation.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/orders/order_search.h"
#include "ui/live/live_card.h"
#include "ui/order_dialogs/sub_order_views.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

SubOrderCards* openCards()
{
    SubOrderCards* found = nullptr;
    testenv::waitFor([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* cards = qobject_cast<SubOrderCards*>(w); cards && cards->isVisible())
                found = cards;
        return found && found->mainCard();
    });
    return found;
}

QString referenceOf(const LiveCard* card) { return card ? getInString(card->order(), u"reference") : QString(); }

QString footerText(const LiveCard* card)
{
    auto* footer = card->findChild<QLabel*>(u"liveCardFooter"_s);
    return footer ? footer->text() : u"<none>"_s;
}

class LinkedOrderViewsTest : public LoggedInBackendFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel(QString::fromLatin1(GetParam()));
        window.resize(QString::fromLatin1(GetParam()) == u"A920" ? QSize(720, 1280) : QSize(1280, 800));
        window.show();
        const std::optional<QJsonArray> found = testenv::run(searchOrders(u"F-MAIN"_s));
        ASSERT_TRUE(found && found->size() == 1);
        mainId = getInString(found->at(0), u"_id");
    }

    RecordingUiServices ui;
    QMainWindow window;
    QString mainId;
};

} // namespace

TEST_P(LinkedOrderViewsTest, CardsMainThenOldestFirstAndAddPostsOnceAndOpensTheNewOrder)
{
    const std::optional<QJsonObject> main = testenv::run(fetchOrder(mainId));
    ASSERT_TRUE(main);
    auto task = presentLinkedOrders(*main);
    SubOrderCards* cards = openCards();
    ASSERT_TRUE(cards);
    EXPECT_EQ(referenceOf(cards->mainCard()), u"F-MAIN"_s);
    QStringList links;
    for (const LiveCard* card : cards->linkCards())
        links.append(referenceOf(card));
    EXPECT_EQ(links, (QStringList{"F-SUB-09", "F-SUB-10"}));
    EXPECT_EQ(cards->mainCard()->width(), SubOrderCards::kCardWidth);
    // The main card shows its own left to pay; the paid sub-order is completed.
    EXPECT_EQ(footerText(cards->mainCard()), getInString(*main, u"leftToPayFormatted"));
    EXPECT_EQ(footerText(cards->linkCards().at(1)), i18n(u"order.status.completed"_s));

    // Two quick taps: one linked order.
    clearJournal();
    latency(std::chrono::milliseconds(150));
    auto* add = cards->window()->findChild<QPushButton*>(u"addLinkOrderButton"_s);
    ASSERT_TRUE(add);
    add->click();
    add->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes, QStringList{routes::order});
    EXPECT_EQ(requests(api("/orders/" + mainId + "/create-suborder"), u"POST"_s).size(), 1);
    const std::optional<QJsonObject> current = testenv::run(fetchOrder(currentOrderId(), false));
    ASSERT_TRUE(current);
    EXPECT_EQ((*current)["origin_order"], mainId);

    // The shell closes the dialogs on navigation; the recorder does not.
    while (auto* dialog = testenv::openDialog<DialogSubOrder>())
        dialog->reject();
    testenv::run(std::move(task));
}

TEST_P(LinkedOrderViewsTest, OpenedOnASubOrderTheMainCardIsTheMainOrder)
{
    const std::optional<QJsonArray> found = testenv::run(searchOrders(u"F-SUB-10"_s));
    ASSERT_TRUE(found && found->size() == 1);
    const std::optional<QJsonObject> sub = testenv::run(fetchOrder(getInString(found->at(0), u"_id"), false));
    ASSERT_TRUE(sub);
    auto task = presentLinkedOrders(*sub);
    SubOrderCards* cards = openCards();
    ASSERT_TRUE(cards);
    EXPECT_EQ(referenceOf(cards->mainCard()), u"F-MAIN"_s);
    ASSERT_EQ(cards->linkCards().size(), 2);
    EXPECT_EQ(referenceOf(cards->linkCards().at(0)), u"F-SUB-09"_s);
    EXPECT_EQ(referenceOf(cards->linkCards().at(1)), u"F-SUB-10"_s);
    if (auto* dialog = testenv::openDialog<DialogSubOrder>())
        dialog->reject();
    else if (auto* close = window.findChild<QWidget*>(u"subOrderClose"_s))
        QTest::mouseClick(close, Qt::LeftButton);
    testenv::run(std::move(task));
    EXPECT_TRUE(ui.routes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, LinkedOrderViewsTest, ::testing::Values("A920", "E800"));

TEST(LiveCardRules, FooterByLeftToPayAndLines)
{
    TempStore store;
    const QJsonArray lines{QJsonObject{{"_id", "l1"}}};
    struct Case
    {
        QJsonObject order;
        QString text;
        bool red;
    };
    const QList<Case> cases{
        {{{"leftToPay", 1250}, {"leftToPayFormatted", "12,50 €"}, {"lines", lines}}, u"12,50 €"_s, true},
        {{{"leftToPay", 0}, {"leftToPayFormatted", "0,00 €"}, {"lines", lines}},
         i18n(u"order.status.completed"_s),
         false},
        {{{"leftToPay", -500}, {"lines", lines}}, i18n(u"order.status.completed"_s), false},
        {{{"leftToPay", 0}, {"lines", QJsonArray()}}, QString(), true},
        {{{"lines", QJsonArray()}}, QString(), true},
        // Something left to pay without its text: "0" on red.
        {{{"leftToPay", 300}, {"lines", lines}}, u"0"_s, true},
    };
    for (const Case& c : cases) {
        const LiveCard::Footer footer = LiveCard::footerOf(c.order);
        EXPECT_EQ(footer.text, c.text) << QJsonDocument(c.order).toJson().toStdString();
        EXPECT_EQ(qRed(footer.color) > qGreen(footer.color), c.red) << QJsonDocument(c.order).toJson().toStdString();
    }
}

TEST(LiveCardRules, DrawerActionsAndWaitingBadge)
{
    TempStore store;
    const QStringList base{u"live.show_order"_s, u"live.show_payments"_s, u"live.show_comments"_s};
    EXPECT_EQ(LiveCard::drawerActionsOf(QJsonObject{}), base);
    EXPECT_EQ(LiveCard::drawerActionsOf(QJsonObject{{"atLeastOneNotPrint", false}}), base);
    EXPECT_EQ(LiveCard::drawerActionsOf(QJsonObject{{"atLeastOneNotPrint", true}}),
              base + QStringList{u"order.send_in_preparation"_s});

    const QJsonObject waiting{{"atLeastOneWaitingPreparation", true}};
    EXPECT_FALSE(LiveCard::showsWaitingBadge(waiting)); // the setting is unset
    configBox().put("posLivePreparationEnabled", true);
    EXPECT_TRUE(LiveCard::showsWaitingBadge(waiting));
    EXPECT_FALSE(LiveCard::showsWaitingBadge(QJsonObject{}));
    LiveCard card(waiting);
    EXPECT_TRUE(card.findChild<WaitingPreparationAlert*>());
    configBox().put("posLivePreparationEnabled", false);
    LiveCard plain(waiting);
    EXPECT_FALSE(plain.findChild<WaitingPreparationAlert*>());
}

TEST(LiveCardView, ATapOpensTheDrawerTheShadeClosesIt)
{
    TempStore store;
    QMainWindow window;
    window.resize(800, 900);
    auto* card = new LiveCard(QJsonObject{{"_id", "ord_x"}, {"reference", "C1"}, {"atLeastOneNotPrint", true}});
    card->setFixedSize(300, 700);
    window.setCentralWidget(card);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* footer = card->findChild<QLabel*>(u"liveCardFooter"_s);
    QTest::mouseClick(footer, Qt::LeftButton);
    EXPECT_TRUE(card->drawerOpen());
    QStringList buttons;
    for (QPushButton* b : card->findChild<QWidget*>(u"liveCardDrawer"_s)->findChildren<QPushButton*>())
        buttons.append(b->objectName());
    EXPECT_EQ(buttons, (QStringList{"liveAction_live.show_order", "liveAction_live.show_payments",
                                    "liveAction_live.show_comments", "liveAction_order.send_in_preparation"}));
    QTest::mouseClick(card->findChild<QWidget*>(u"liveCardShade"_s), Qt::LeftButton, {}, QPoint(10, 600));
    EXPECT_FALSE(card->drawerOpen());
}

class LiveCardActionsTest : public LoggedInBackendFixture
{
protected:
    RecordingUiServices ui;
};

TEST_F(LiveCardActionsTest, ShowOrderAndPaymentsMakeItCurrentAndSendToPreparationConfirms)
{
    const std::optional<QJsonArray> found = testenv::run(searchOrders(u"F-SUB-09"_s));
    ASSERT_TRUE(found && found->size() == 1);
    const QString id = getInString(found->at(0), u"_id");
    const std::optional<QJsonObject> order = testenv::run(fetchOrder(id, false));
    ASSERT_TRUE(order);
    LiveCard card(*order);

    card.runAction(u"live.show_order"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(currentOrderId(), id);
    EXPECT_EQ(ui.routes, QStringList{routes::order});

    card.runAction(u"live.show_payments"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return ui.routes.size() == 2; }));
    EXPECT_EQ(ui.routes.last(), routes::orderPayments);

    int events = 0;
    auto subscription = eventBus().subscribe<SocketIoOrderEvents>([&](const SocketIoOrderEvents&) { ++events; });
    clearJournal();
    card.openDrawer();
    card.runAction(u"order.send_in_preparation"_s);
    EXPECT_FALSE(card.drawerOpen());
    ASSERT_TRUE(testenv::waitFor([&] { return events == 1; }));
    EXPECT_EQ(requests(api("/pos/orders/" + id + "/print-to-device"), u"POST"_s).size(), 1);
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_EQ(ui.banners.last().text, i18n(u"general.update_done"_s));
}
