// The payment page offscreen, both layouts, over orders and totals put in the boxes: the amounts,
// captions and colours, the customer cart on hold, the actions per payment (rights x locked x status
// x layout), the seats offered, the events it answers, the panels' keypads and the cash step.
#include "support/dialog_recorder.h"
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/payment_rows.h"
#include "support/test_env.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/payment/payment_page_model.h"
#include "ui/common/json_list_model.h"
#include "ui/order/order_app_nav.h"
#include "ui/order/order_resume_card.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/dialog_assign_seats.h"
#include "ui/payment/dialog_payment_gateway.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/payment_resume.h"
#include "ui/payment/shortcut_actions.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace {

QJsonObject payment(const char* id, const char* mode, const char* status, qint64 cents, QJsonObject extra = {})
{
    QJsonObject p{{"_id", id},
                  {"mode", mode},
                  {"status", status},
                  {"balance", "credit"},
                  {"amount", cents},
                  {"amount_formatted", formatCents(cents)},
                  {"date", "2026-12-14T09:30:00.000Z"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

void putOrder(QJsonObject order, qint64 total, QJsonArray payments, qint64 paid)
{
    order.insert("_id", order.value("_id").toString("ord_1"));
    order.insert("reference", "C-0042");
    if (!order.contains("lines"))
        order.insert("lines", QJsonArray{QJsonObject{{"_id", "l1"}, {"quantity", 1}, {"amount_charged", total}}});
    orderBox().put("order", order);
    orderBox().put("id", order.value("_id"));
    paymentBox().put("list", payments);
    paymentBox().put("alreadyPaid", paid);
    paymentBox().put("leftToPay", total - paid);
    paymentBox().put("leftToPayFormatted", formatCents(total - paid));
}

void rights(const QStringList& actions)
{
    QJsonArray pos;
    for (const QString& a : actions)
        pos.append(a);
    accountBox().put("permissions", QJsonObject{{"pos", pos}});
}

QJsonArray modes()
{
    return {QJsonObject{{"_id", "pm_cash"},
                        {"reference", "cash"},
                        {"name", "Espèces"},
                        {"pos_allowed", true},
                        {"color", "#10B981"}},
            QJsonObject{{"_id", "pm_card"},
                        {"reference", "credit-card"},
                        {"name", "Carte"},
                        {"pos_allowed", true},
                        {"color", "#3B82F6"},
                        {"pos_payment_gateway_opening", true}},
            QJsonObject{{"_id", "pm_check"},
                        {"reference", "check"},
                        {"name", "Chèque"},
                        {"pos_allowed", true},
                        {"modeReferenceEnabled", true}},
            QJsonObject{{"_id", "pm_meal"}, {"reference", "meal-voucher"}, {"name", "Titre"}, {"pos_allowed", false}}};
}

class PaymentPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.open();
        paymentModesBox().put("list", modes());
    }
    TempStore store;
};

} // namespace

TEST_F(PaymentPageTest, AmountsCaptionsAndColoursFromTheBoxes)
{
    const struct
    {
        const char* what;
        qint64 total, paid;
        qint64 left;
        const char* caption;
        quint32 color;
        qint64 shownPaid;
    } cases[] = {
        {"unpaid", 3000, 0, 3000, "order.left_to_pay", 0xFFEF4444, 0},
        {"partly paid", 3000, 1000, 2000, "order.left_to_pay", 0xFFEF4444, 1000},
        {"paid", 3000, 3000, 0, "order.left_to_pay", 0xFF10B981, 3000},
        {"overpaid", 3000, 3500, -500, "order.too_much_paid", 0xFF10B981, 3500},
    };
    for (const char* model : {"E800", "A920"}) {
        testenv::setDeviceModel(model);
        for (const auto& c : cases) {
            putOrder({}, c.total, {}, c.paid);
            std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
            auto* left = page->findChild<QWidget*>("leftToPayButton");
            ASSERT_TRUE(left) << model << c.what;
            EXPECT_EQ(left->property("amountCents").toLongLong(), c.left) << model << c.what;
            EXPECT_EQ(left->property("caption").toString(), c.caption) << model << c.what;
            EXPECT_EQ(left->property("background").toUInt(), c.color) << model << c.what;
            if (QString(model) == "E800") {
                auto* paid = page->findChild<QWidget*>("alreadyPaidButton");
                ASSERT_TRUE(paid);
                EXPECT_EQ(paid->property("amountCents").toLongLong(), c.shownPaid) << c.what;
            } else {
                auto* paid = page->findChild<QLabel*>("alreadyPaidAmount");
                ASSERT_TRUE(paid);
                EXPECT_EQ(paid->text(), formatCents(c.shownPaid)) << c.what;
            }
        }
    }
}

// The page keeps its parts across changes of the model that leave them as they are (every fetch writes
// the order, a payment writes the totals) and makes a part again as soon as what it shows changed: the
// amounts after a payment, the customer on the card, the comment mark in the bar, the coupon warning,
// the actions of the selected payment.
TEST_F(PaymentPageTest, PartsFollowTheModelAndAreKeptWhileTheyShowTheSame)
{
    rights({"addPayment", "removePayment", "addRefund"});
    for (const char* device : {"E800", "A920"}) {
        SCOPED_TRACE(device);
        const bool large = QString(device) == "E800";
        testenv::setDeviceModel(device);
        putOrder({}, 3000, {}, 0);
        orderBox().put("coupons", QJsonArray{});
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        page->resize(large ? 1280 : 720, large ? 800 : 1280);
        page->show();
        auto* model = static_cast<OrderPaymentPageBase*>(page.get())->model();
        auto card = [&] { return page->findChild<OrderResumeCard*>("paymentOrderCard"); };
        auto bar = [&] { return page->findChild<OrderAppNavBase*>(); };
        auto left = [&] { return page->findChild<QWidget*>("leftToPayButton"); };
        auto customer = [&] { return page->findChild<QLabel*>("cardCustomer")->text(); };
        QWidget* const firstCard = card();
        QWidget* const firstBar = bar();
        QWidget* const firstLeft = left();
        ASSERT_TRUE(firstCard && firstBar && firstLeft);

        // The order written again as it was: nothing is made again.
        model->refetchOrderData();
        EXPECT_EQ(card(), firstCard);
        EXPECT_EQ(bar(), firstBar);
        EXPECT_EQ(left(), firstLeft);

        // A payment: the amounts change, the card and the bar stay.
        putOrder({}, 3000, {payment("p1", "cash", "captured", 1000)}, 1000);
        model->refetchOrderData();
        EXPECT_EQ(left()->property("amountCents").toLongLong(), 2000);
        if (large)
            EXPECT_EQ(page->findChild<QWidget*>("alreadyPaidButton")->property("amountCents").toLongLong(), 1000);
        else
            EXPECT_EQ(page->findChild<QLabel*>("alreadyPaidAmount")->text(), formatCents(1000));
        EXPECT_EQ(card(), firstCard);
        EXPECT_EQ(bar(), firstBar);

        // A customer and a comment: the card shows the name, the bar reads the comment again.
        putOrder({{"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Inès Petit"}}}}}}},
                  {"observations", "Allergie aux noix"}},
                 3000, {payment("p1", "cash", "captured", 1000)}, 1000);
        model->refetchOrderData();
        EXPECT_EQ(customer(), "Inès Petit");
        EXPECT_TRUE(bar()->hasComment());
        if (large) {
            auto* comment = page->findChild<QWidget*>("commentButton");
            ASSERT_TRUE(comment);
            EXPECT_TRUE(comment->findChild<QWidget*>()) << "the comment mark's badge";
        }

        // The credit notes, on either layout, are read as the page opens and again after a credit note
        // or a refund made from it, not at its other rebuilds (a fetch, a payment).
        {
            auto warned = [&]() -> qsizetype {
                auto* warning = page->findChild<QPushButton*>("couponWarning");
                for (qsizetype n : {1, 2})
                    if (warning && warning->text() == i18nPlural("order.warning_already_coupon", n))
                        return n;
                return warning ? -1 : 0;
            };
            const QJsonObject cp1{{"_id", "cp1"}, {"is_credit", true}};
            const QJsonObject cp2{{"_id", "cp2"}, {"is_credit", true}};
            EXPECT_EQ(warned(), 0);
            orderBox().put("coupons", QJsonArray{cp1});
            model->refetchOrderData();
            EXPECT_EQ(warned(), 0) << "a fetch keeps the list read as the page opened";
            int rebuilt = 0;
            // Heard while this block lives: the model goes on changing after it (a selection below).
            const QObject listening;
            QObject::connect(model, &OrderPaymentPageModel::changed, &listening, [&] { ++rebuilt; });
            eventBus().fire(PaymentSended{});
            ASSERT_TRUE(QTest::qWaitFor([&] { return rebuilt > 0; })) << "the page heard the payment";
            EXPECT_EQ(warned(), 0) << "so does a payment";
            eventBus().fire(CouponAdd{});
            EXPECT_TRUE(QTest::qWaitFor([&] { return warned() == 1; })) << "after a credit note";
            orderBox().put("coupons", QJsonArray{cp1, cp2});
            model->refetchOrderData();
            EXPECT_EQ(warned(), 1);
            eventBus().fire(PaymentRefundAdd{});
            EXPECT_TRUE(QTest::qWaitFor([&] { return warned() == 2; })) << "after a refund";
        }

        // The large column shows the selected payment's actions, and follows the payment's record.
        if (large) {
            const QJsonObject p1 = payment("p1", "cash", "captured", 1000);
            model->selectPayment(p1);
            auto actions = [&] {
                QStringList shown;
                for (auto* b : page->findChildren<QPushButton*>(QRegularExpression("^paymentAction_")))
                    shown << b->objectName().mid(QString("paymentAction_").size());
                return shown;
            };
            EXPECT_EQ(actions(), QStringList({"remove", "refund", "proof"}));
            putOrder({}, 3000, {payment("p1", "cash", "captured", 1000, {{"locked", true}})}, 1000);
            model->refetchOrderData();
            EXPECT_EQ(actions(), QStringList({"proof"}));
        }
    }
}

TEST_F(PaymentPageTest, CustomerCartOnHoldPerLayout)
{
    const QJsonObject onHold{{"source", "public"}, {"expires_on", "2026-12-14T12:00:00Z"}};
    putOrder(onHold, 3000, {payment("p1", "cash", "captured", 1000)}, 1000);
    testenv::setDeviceModel("E800");
    {
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        EXPECT_TRUE(page->findChild<QWidget*>("publicOnHoldNotice"));
        EXPECT_FALSE(page->findChild<QWidget*>("calculationHelper"));
        // A tap selects nothing.
        ASSERT_TRUE(testenv::tapPaymentRow(page.get(), "p1"));
        QTest::qWait(20);
        auto* base = static_cast<OrderPaymentPageBase*>(page.get());
        EXPECT_TRUE(base->model()->selectedPayment().isEmpty());
    }
    testenv::setDeviceModel("A920");
    {
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        EXPECT_FALSE(page->findChild<QWidget*>("newPaymentButton"));
        // The card tile follows the page's rules too: no payment on a cart on hold.
        EXPECT_FALSE(page->findChild<QWidget*>("shortcut_card"));
    }
    putOrder({}, 3000, {}, 0);
    {
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        EXPECT_TRUE(page->findChild<QWidget*>("newPaymentButton"));
        EXPECT_TRUE(page->findChild<QWidget*>("shortcut_card"));
    }
    rights({"removePayment"});
    {
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        EXPECT_FALSE(page->findChild<QWidget*>("newPaymentButton"));
        EXPECT_FALSE(page->findChild<QWidget*>("shortcut_card")) << "the card tile needs the right to add a payment";
    }
}

TEST_F(PaymentPageTest, ActionsPerPaymentInBothLayouts)
{
    const QJsonArray payments{payment("p_cap", "cash", "captured", 1000),
                              payment("p_fail", "credit-card", "failed", 500),
                              payment("p_lock", "cash", "captured", 500, {{"locked", true}}),
                              payment("p_print", "credit-card", "charged", 500, {{"is_cardprint", true}})};
    const struct
    {
        const char* row;
        QStringList rights;
        QStringList actions;
    } cases[] = {
        {"p_cap", {"removePayment", "addRefund", "addPayment"}, {"remove", "refund", "proof"}},
        {"p_cap", {}, {"proof"}},
        {"p_fail", {"removePayment", "addRefund"}, {"remove", "proof"}},
        {"p_lock", {"removePayment", "addRefund"}, {"proof"}},
        {"p_print", {"addRefund"}, {"cardprint", "proof"}},
    };
    for (const auto& c : cases) {
        rights(c.rights);
        putOrder({}, 5000, payments, 1500);
        for (const char* model : {"E800", "A920"}) {
            testenv::setDeviceModel(model);
            std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
            page->resize(1280, 800);
            ASSERT_TRUE(testenv::tapPaymentRow(page.get(), c.row)) << c.row;
            QStringList shown;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                shown.clear();
                for (auto* b : page->findChildren<QPushButton*>(QRegularExpression("^paymentAction_")))
                    shown << b->objectName().mid(QString("paymentAction_").size());
                return !shown.isEmpty();
            }));
            EXPECT_EQ(shown, c.actions) << model << " " << c.row << " " << c.rights.join(",").toStdString();
        }
    }
}

// The phone's open row makes room under itself for its actions and the rows under it move down; a
// second tap, a payment event that drops the payment and a scroll close it, an event that keeps it
// keeps it open.
TEST_F(PaymentPageTest, PhoneRowOpensItsActionsUnderItself)
{
    rights({"removePayment", "addRefund"});
    QJsonArray payments;
    for (int i = 0; i < 12; ++i)
        payments.append(payment(qPrintable(QString("p%1").arg(i)), "cash", "captured", 100));
    putOrder({}, 5000, payments, 1200);
    testenv::setDeviceModel("A920");
    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    page->resize(480, 800);
    page->show();
    PaymentResume* list = testenv::paymentList(page.get());
    ASSERT_TRUE(list);
    const auto strip = [&] { return list->findChild<QWidget*>("paymentRowActions"); };
    const int closedTop = list->rowRect(2).top();
    EXPECT_EQ(list->rowRect(1).top(), list->rowRect(0).bottom() + 2) << "a divider between rows";

    ASSERT_TRUE(testenv::tapPaymentRow(page.get(), "p1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip() && list->rowRect(2).top() > closedTop; }));
    EXPECT_EQ(list->openRowId(), "p1");
    EXPECT_EQ(strip()->geometry().top(), list->rowRect(1).bottom() + 1);
    EXPECT_EQ(list->rowRect(2).top(), strip()->geometry().bottom() + 2) << "the next row under the strip";
    EXPECT_TRUE(strip()->findChild<QPushButton*>("paymentAction_remove"));

    // An event with the payment still there keeps the row open with its actions made again.
    list->rebuild({});
    QTest::qWait(20);
    ASSERT_TRUE(strip());
    EXPECT_EQ(list->openRowId(), "p1");
    EXPECT_EQ(strip()->geometry().top(), list->rowRect(1).bottom() + 1);

    // A second tap closes it and the rows come back.
    ASSERT_TRUE(testenv::tapPaymentRow(page.get(), "p1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !strip() && list->rowRect(2).top() == closedTop; }));
    EXPECT_TRUE(list->openRowId().isEmpty());

    // The payment gone closes its row.
    ASSERT_TRUE(testenv::tapPaymentRow(page.get(), "p3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip() != nullptr; }));
    payments.removeAt(3);
    putOrder({}, 5000, payments, 1100);
    list->rebuild({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !strip(); }));
    EXPECT_TRUE(list->openRowId().isEmpty());
    EXPECT_EQ(list->payments()->count(), 11);

    // So does a scroll.
    ASSERT_TRUE(testenv::tapPaymentRow(page.get(), "p0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip() != nullptr; }));
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "twelve rows overflow the list";
    list->verticalScrollBar()->setValue(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !strip(); }));
}

TEST_F(PaymentPageTest, PaymentRowShowsStatusModeAndReference)
{
    putOrder({}, 5000,
             {payment("p_ref", "cash", "captured", 500, {{"balance", "debit"}}),
              payment("p_chk", "check", "captured", 1000, {{"mode_reference", "<b>123456</b>"}})},
             500);
    PaymentResume list({});
    ASSERT_EQ(list.payments()->count(), 2);
    const QStringList refund = paymentRowTexts(list.payments()->record(0));
    EXPECT_EQ(refund[2], i18n("payment.debit"));
    EXPECT_EQ(refund[3], i18n("payment.status.refunded"));
    EXPECT_EQ(refund[1], "10:30") << "Paris time";
    EXPECT_EQ(paymentRowTexts(list.payments()->record(1))[5], "<b>123456</b>") << "outside text drawn as it is";
    EXPECT_EQ(list.payments()->index(0, 0).data(Qt::AccessibleTextRole).toString(), refund.join(' '));
}

// The large list marks the selected payment. The page rebuilds it at every change of the order: the
// same payments with the same selection leave the list as painted, another selection repaints it at
// once (what the screen shows, not a fresh rendering).
TEST_F(PaymentPageTest, ListRepaintsForANewSelectionOnly)
{
    const QJsonObject p1 = payment("p1", "cash", "captured", 1000);
    const QJsonObject p2 = payment("p2", "check", "captured", 500);
    putOrder({}, 5000, {p1, p2}, 1500);
    PaymentResume list({.showRowActions = false});
    list.resize(400, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const kit_test::PaintsOf viewport(list.viewport());
    const int& paints = viewport.paints;
    auto shown = [&](int row) {
        const auto* image = dynamic_cast<const QImage*>(list.backingStore()->paintDevice());
        const QRect rect = list.rowRect(row).translated(list.viewport()->mapTo(&list, QPoint()));
        return image ? image->copy(rect) : QImage();
    };
    QCoreApplication::processEvents();
    const QImage plain = shown(0);
    ASSERT_FALSE(plain.isNull());

    struct Step
    {
        const char* what;
        QJsonObject selected;
        bool repaints;
        bool firstMarked;
    };
    for (const Step& step :
         {Step{"p1 selected", p1, true, true}, Step{"the same again", p1, false, true},
          Step{"p2 selected", p2, true, false}, Step{"none", {}, true, false}, Step{"none again", {}, false, false}}) {
        SCOPED_TRACE(step.what);
        const int before = paints;
        list.rebuild(step.selected);
        QCoreApplication::processEvents();
        EXPECT_EQ(paints > before, step.repaints);
        EXPECT_EQ(shown(0) != plain, step.firstMarked) << "the first row as the screen shows it";
    }
}

TEST_F(PaymentPageTest, SeatsOfferedFromTheTables)
{
    configBox().put("resources", QJsonArray{QJsonObject{{"_id", "t4"}, {"type", "table"}, {"maximum_seats", 4}},
                                            QJsonObject{{"_id", "t6"}, {"type", "table"}, {"maximum_seats", "6"}},
                                            QJsonObject{{"_id", "s10"}, {"type", "space"}, {"maximum_seats", 10}}});
    putOrder({{"resources_used", QJsonArray{QJsonObject{{"resource", "t4"}}, QJsonObject{{"resource", "t6"}},
                                            QJsonObject{{"resource", "s10"}}, QJsonObject{{"resource", "gone"}}}},
              {"seats", 3}},
             1000, {}, 0);
    testenv::setDeviceModel("E800");
    OrderPaymentPageModel model(Layout::Large);
    EXPECT_EQ(model.seatsMaximum(), 10);
    DialogAssignSeats dialog(model.seatsMaximum(), 3);
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QString("seat_%1").arg(n))) << n;
    EXPECT_FALSE(dialog.findChild<QPushButton*>("seat_11"));
    QSignalSpy answered(&dialog, &DialogAssignSeats::answered);
    dialog.findChild<QPushButton*>("seat_7")->click();
    ASSERT_EQ(answered.size(), 1);
    EXPECT_EQ(answered.at(0).at(0).toInt(), 7);
}

TEST_F(PaymentPageTest, RefundByHandClearsTheSelectionATerminalRefundKeepsIt)
{
    const QJsonObject card = payment("pay_card", "credit-card", "captured", 3000);
    putOrder({}, 3000, {card}, 3000);
    for (const bool byHand : {true, false}) {
        OrderPaymentPageModel model(Layout::Large);
        model.dialogs.refund = [byHand](QJsonObject) -> QCoro::Task<bool> { co_return byHand; };
        model.selectPayment(card);
        testenv::run(model.paymentAction(card, payment_actions::refund));
        EXPECT_EQ(model.selectedPayment().isEmpty(), byHand) << byHand;
    }
}

TEST_F(PaymentPageTest, PendingCardAddIsLeftToItsUpdate)
{
    RecordingDomainDialogs dialogs;
    putOrder({}, 3000, {}, 0);
    testenv::setDeviceModel("E800");
    OrderPaymentPageModel model(Layout::Large);
    eventBus().fire(PaymentAdd{QJsonObject{{"mode", "credit-card"}, {"status", "pending"}, {"amount", "30.0"}}});
    QTest::qWait(50);
    EXPECT_TRUE(dialogs.kinds().isEmpty());
    eventBus().fire(
        PaymentUpdate{QJsonObject{{"mode", "credit-card"}, {"status", "captured"}, {"amount", "30.0"}}, {}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.kinds().contains("payment_status"); }));
}

TEST_F(PaymentPageTest, ModesGridShowsAllowedModesAndCashbackOnLargeOnly)
{
    for (const auto& [model, cashback] : {std::pair{"E800", true}, std::pair{"A920", false}}) {
        testenv::setDeviceModel(model);
        OrderPaymentModesGrid grid(3, [](QJsonObject, bool) {});
        EXPECT_TRUE(grid.findChild<QPushButton*>("modeTile_cash")) << model;
        EXPECT_TRUE(grid.findChild<QPushButton*>("modeTile_check")) << model;
        EXPECT_FALSE(grid.findChild<QPushButton*>("modeTile_meal-voucher")) << model;
        EXPECT_EQ(bool(grid.findChild<QPushButton*>("modeTile_cashback")), cashback) << model;
    }
    paymentModesBox().put("list", QJsonArray{});
    testenv::setDeviceModel("E800");
    OrderPaymentModesGrid empty(3, [](QJsonObject, bool) {});
    EXPECT_TRUE(empty.findChildren<QPushButton*>().isEmpty());
}

TEST_F(PaymentPageTest, ModePanelKeypadAndScan)
{
    putOrder({}, 5000, {}, 0);
    PaymentMode panel({.paymentModeSelected = modes()[2].toObject()});
    auto* display = panel.findChild<QLabel*>("paymentAmount");
    ASSERT_TRUE(display);
    EXPECT_EQ(panel.entry().amount, "5000");
    panel.findChild<QPushButton*>("key_1")->click();
    EXPECT_EQ(panel.entry().amount, "50001");
    EXPECT_EQ(display->text(), formatCents(50001));
    panel.findChild<QPushButton*>("key_C")->click();
    EXPECT_EQ(display->text(), "0");
    eventBus().fire(ScanResult{"CHK-998"});
    auto* reference = panel.findChild<QLineEdit*>("modeReference");
    ASSERT_TRUE(reference);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reference->text() == "CHK-998"; }));
}

// The cashback panel opens empty (the cash handed back is typed; the card adds what is left to pay)
// and its bar reads that nothing as an amount, "0,00 €", as the other keypads' bars read theirs.
TEST_F(PaymentPageTest, CashbackPanelOpensOnAFormattedZero)
{
    testenv::InFrench french;
    putOrder({}, 5000, {}, 0);
    PaymentMode panel({.paymentModeSelected = modes()[2].toObject(), .cashback = true});
    auto* display = panel.findChild<QLabel*>("paymentAmount");
    ASSERT_TRUE(display);
    EXPECT_TRUE(panel.entry().amount.isEmpty());
    EXPECT_EQ(display->text(), formatCents(0));
    EXPECT_TRUE(display->text().startsWith(u"0,00")) << display->text().toStdString();
    panel.findChild<QPushButton*>("key_5")->click();
    EXPECT_EQ(display->text(), formatCents(5));
}

TEST_F(PaymentPageTest, CashPanelStepsAndChange)
{
    putOrder({}, 1500, {}, 0);
    PaymentCash panel({.paymentModeSelected = modes()[0].toObject(), .withAmountStep = true});
    EXPECT_EQ(panel.entry().step, CashEntry::Step::Payment);
    panel.findChild<QWidget*>("cashPaymentStep")->findChild<QPushButton*>("validateKey")->click();
    ASSERT_EQ(panel.entry().step, CashEntry::Step::Returns);
    panel.findChild<QPushButton*>("cashKey_2000")->click();
    EXPECT_EQ(panel.findChild<QLabel*>("cashReturned")->text(), formatCents(500));
    EXPECT_EQ(panel.findChild<QLabel*>("cashReturnedStatus")->text(), i18n("payment.to_give"));
    panel.findChild<QPushButton*>("cashKey_C")->click();
    EXPECT_EQ(panel.entry().received, "0");

    // Opened by the cash tile: on the received step, the rest in the title, no back arrow.
    PaymentCash tile({.paymentModeSelected = modes()[0].toObject(), .prefillAmount = "1500", .withAmountStep = false});
    EXPECT_EQ(tile.entry().step, CashEntry::Step::Returns);
    const QList<QLabel*> titles = tile.findChildren<QLabel*>("paymentModeTitle");
    ASSERT_FALSE(titles.isEmpty());
    bool found = false;
    for (QLabel* t : titles)
        found = found || t->text() == QString("Espèces (%1)").arg(formatCents(1500));
    EXPECT_TRUE(found);
    EXPECT_TRUE(tile.findChildren<QPushButton*>("paymentBack").isEmpty());
}

// The received step counts on banknote keys or takes a typed amount, from the device's default mode;
// the switch changes keyboards both ways, each keyboard working once shown, and empties what was entered.
TEST_F(PaymentPageTest, CashPanelReturnsKeyboardFollowsTheSwitch)
{
    putOrder({}, 1500, {}, 0);
    for (const char* mode : {"detail", "manual"}) {
        SCOPED_TRACE(mode);
        configBox().put("posCashDefaultReturnsMode", QString::fromLatin1(mode));
        PaymentCash panel(
            {.paymentModeSelected = modes()[0].toObject(), .prefillAmount = "1500", .withAmountStep = false});
        auto* modeSwitch = panel.findChild<QCheckBox*>("returnsModeSwitch");
        ASSERT_TRUE(modeSwitch);
        auto shown = [&panel](const char* name) {
            auto* keys = panel.findChild<QWidget*>(QString::fromLatin1(name));
            return keys && keys->isVisibleTo(&panel);
        };
        auto pay2000 = [&panel](bool counting) {
            if (counting) {
                panel.findChild<QPushButton*>("cashKey_2000")->click();
                return;
            }
            auto* typing = panel.findChild<QWidget*>("cashManualKeyboard");
            if (!typing)
                return;
            for (const char* key : {"key_2", "key_00", "key_0"})
                typing->findChild<QPushButton*>(QString::fromLatin1(key))->click();
        };
        bool counting = std::string_view(mode) == "detail";
        for (int turn = 0; turn < 3; ++turn) {
            SCOPED_TRACE(turn);
            EXPECT_EQ(modeSwitch->isChecked(), !counting);
            EXPECT_EQ(shown("cashKeyboard"), counting);
            EXPECT_EQ(shown("cashManualKeyboard"), !counting);
            pay2000(counting);
            EXPECT_EQ(panel.findChild<QLabel*>("cashReturned")->text(), formatCents(500));
            modeSwitch->click();
            counting = !counting;
            EXPECT_EQ(panel.entry().received, "0") << "a switch empties what was entered";
        }
    }
    configBox().remove("posCashDefaultReturnsMode");
}

TEST_F(PaymentPageTest, ShortcutTilesPresence)
{
    putOrder({}, 1500, {}, 0);
    const struct
    {
        const char* what;
        std::optional<qint64> left;
        QStringList rights;
        QJsonValue shortcutFlag;
        QStringList tiles;
    } cases[] = {
        {"nothing left", 0, {"addPayment", "addRefund"}, QJsonValue(), {"flows"}},
        {"rest to pay", 1500, {"addPayment"}, QJsonValue(), {"flows", "card", "cash", "payments"}},
        {"device without shortcuts", 1500, {"addPayment"}, false, {"flows"}},
        {"no right", 1500, {}, QJsonValue(), {"flows"}},
        {"overpaid", -500, {"addPayment", "addRefund"}, true, {"flows", "refund"}},
        {"new order", std::nullopt, {"addPayment", "addRefund"}, QJsonValue(), {"flows"}},
    };
    for (const auto& c : cases) {
        rights(c.rights);
        devicesBox().put("current_device", c.shortcutFlag.isUndefined() || c.shortcutFlag.isNull()
                                               ? QJsonObject{}
                                               : QJsonObject{{"pos_shortcut_enabled", c.shortcutFlag}});
        EXPECT_EQ(shortcutTiles({.leftToPay = c.left}), c.tiles) << c.what;
    }
    ShortcutActionsOptions withLoyalty{.leftToPay = 0, .loyalty = [] {}};
    EXPECT_EQ(shortcutTiles(withLoyalty), QStringList({"loyalty", "flows"}));
}

// The order screens' column is kept across the many writes of the order and payment boxes that change
// none of its tiles; a change of the tiles makes it again.
TEST_F(PaymentPageTest, ShortcutColumnFollowsTheBoxes)
{
    putOrder({}, 1500, {}, 0);
    rights({"addPayment", "addRefund"});
    qint64 left = 1500;
    std::unique_ptr<QWidget> host(createShortcutColumn([&left] { return ShortcutActionsOptions{.leftToPay = left}; }));
    auto tiles = [&] {
        QStringList names;
        for (QPushButton* b : host->findChildren<QPushButton*>())
            if (b->objectName().startsWith(QStringLiteral("shortcut_")))
                names << b->objectName();
        return names;
    };
    EXPECT_EQ(tiles(), QStringList({"shortcut_flows", "shortcut_card", "shortcut_cash", "shortcut_payments"}));
    auto* column = host->findChild<ShortcutActionsList*>();
    ASSERT_TRUE(column);

    // A part paid: the same tiles, the column kept. (Its cash and card tiles read the rest from the
    // server when tapped: tests/e2e/money_gate_e2e_test.cpp.)
    left = 900;
    paymentBox().put("leftToPay", left);
    EXPECT_EQ(host->findChild<ShortcutActionsList*>(), column);

    // Overpaid: other tiles in the same column; the flows tile, the same in both, is kept, the pay
    // tiles go and the refund tile is made.
    auto* flows = host->findChild<QPushButton*>("shortcut_flows");
    left = -500;
    paymentBox().put("leftToPay", left);
    testenv::processEvents();
    EXPECT_EQ(host->findChild<ShortcutActionsList*>(), column);
    EXPECT_EQ(tiles(), QStringList({"shortcut_flows", "shortcut_refund"}));
    EXPECT_EQ(host->findChild<QPushButton*>("shortcut_flows"), flows);
    const auto* refund = host->findChild<QPushButton*>("shortcut_refund");
    ASSERT_TRUE(refund);
    EXPECT_TRUE(refund->isVisibleTo(host.get()));
    EXPECT_EQ(column->layout()->indexOf(refund), 1);

    // Back to owing: the pay tiles made again after the kept flows tile, in their order.
    left = 300;
    paymentBox().put("leftToPay", left);
    testenv::processEvents();
    EXPECT_EQ(tiles(), QStringList({"shortcut_flows", "shortcut_card", "shortcut_cash", "shortcut_payments"}));
    EXPECT_EQ(host->findChild<QPushButton*>("shortcut_flows"), flows);
    QStringList laidOut;
    for (int i = 0; i < column->layout()->count(); ++i)
        laidOut << column->layout()->itemAt(i)->widget()->objectName();
    EXPECT_EQ(laidOut, QStringList({"shortcut_flows", "shortcut_card", "shortcut_cash", "shortcut_payments"}));

    // A right taken away shows at the next change of the boxes.
    left = 700;
    rights({});
    orderBox().put("id", "ord_1");
    testenv::processEvents();
    EXPECT_EQ(tiles(), QStringList({"shortcut_flows"}));
}

// A kept column's tiles act on the options of the last change, and a change of the loyalty mark makes
// the loyalty tile again in the mark's colour.
TEST_F(PaymentPageTest, ShortcutColumnKeptTilesFollowTheirOptions)
{
    putOrder({}, 0, {}, 0);
    int generation = 1;
    QList<int> taps;
    std::unique_ptr<QWidget> host(createShortcutColumn(
        [&] { return ShortcutActionsOptions{.leftToPay = 0, .loyalty = [&taps, g = generation] { taps << g; }}; }));
    auto* loyalty = host->findChild<QPushButton*>("shortcut_loyalty");
    ASSERT_TRUE(loyalty);
    const QString plainSheet = loyalty->findChildren<QLabel*>().constFirst()->styleSheet();

    generation = 2;
    orderBox().put("id", "ord_1");
    testenv::processEvents();
    ASSERT_EQ(host->findChild<QPushButton*>("shortcut_loyalty"), loyalty);
    loyalty->click();
    EXPECT_EQ(taps, QList<int>({2}));

    generation = 3;
    QJsonObject order = orderBox().get("order").toObject();
    order.insert("loyalty_card", QJsonObject{{"_id", "card_1"}});
    orderBox().put("order", order);
    testenv::processEvents();
    auto* marked = host->findChild<QPushButton*>("shortcut_loyalty");
    ASSERT_TRUE(marked);
    EXPECT_NE(marked, loyalty);
    EXPECT_NE(marked->findChildren<QLabel*>().constFirst()->styleSheet(), plainSheet);
    EXPECT_EQ(host->findChildren<QPushButton*>("shortcut_loyalty").size(), 1);
    marked->click();
    EXPECT_EQ(taps, QList<int>({2, 3}));
}

TEST_F(PaymentPageTest, WarningShowsTheEstimatedStatus)
{
    EXPECT_EQ(estimatedTerminalStatus(QJsonObject{{"GLOBAL_STATUS", "1"}}), "captured");
    EXPECT_EQ(estimatedTerminalStatus(QJsonObject{{"GLOBAL_STATUS", "1"}, {"RESERVATION_ID", "R-1"}}), "charged");
    EXPECT_EQ(estimatedTerminalStatus(QJsonObject{{"GLOBAL_STATUS", "4"}}), "failed");
    EXPECT_EQ(estimatedTerminalStatus(QJsonObject{{"GLOBAL_STATUS", "0"}}), "pending");
    EXPECT_EQ(estimatedTerminalStatus(QJsonObject{}), "pending");
    testenv::setDeviceModel("E800");
    large::DialogPaymentGatewayWarning dialog(QJsonObject{{"GLOBAL_STATUS", "1"}},
                                              QJsonObject{{"_id", "p1"}, {"order", QJsonObject{{"reference", "C-1"}}}});
    auto* amount = dialog.findChild<QLabel*>("warningAmount");
    ASSERT_TRUE(amount);
    EXPECT_TRUE(amount->text().endsWith(formatCents(0)));
    EXPECT_TRUE(dialog.findChild<QLabel*>("warningStatus")->text().endsWith(i18n("payment.status.captured")));
}
