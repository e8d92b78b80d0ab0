// A whole sale on the desktop as a cashier makes it, against the demo back-end and on the real
// window, routes and dialogs: a new order of bar products, a room slot with players and a package,
// a discount, a customer, cash with change and a card for the rest; then the order opened again from
// the list, a line removed, the excess refunded in cash from the shortcut column, and a new order.
// This road once ended in heap corruption some seconds after the refund: run under the sanitizers
// (README), the test stops at the first use of freed memory or call on a half-destroyed screen.
#include "core/clock.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "domain/cart/cart.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "domain/packages/package_selection_model.h"
#include "domain/packages/package_wizard.h"
#include "domain/slots/add_slot_wizard_model.h"
#include "domain/slots/slot_grid.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_grid_view.h"
#include "ui/catalogue/grid_card.h"
#include "ui/common/super_dialog.h"
#include "ui/order/large/order_page.h"
#include "ui/order/order_resume_details.h"
#include "ui/orders/order_list.h"
#include "ui/packages/add_package_wizard.h"
#include "ui/payment/dialog_payment_refund.h"
#include "ui/payment/dialog_refund.h"
#include "ui/product/add_product_wizard.h"
#include "ui/product/choice_tile.h"
#include "ui/product/linked_products.h"
#include "ui/product/quantity_selector.h"
#include "ui/shell/init_app.h"
#include "ui/shell/main_window.h"
#include "ui/slots/add_slot_wizard.h"
#include "ui/slots/calendar_full.h"
#include "ui/slots/slot_grid_view.h"
#include "ui/slots/slot_views.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the event loop until `done`, with the app's clock following the time that passes (the
// after-payment pauses, the dialogs' timers); false after `timeoutMs`.
TestClock* g_clock = nullptr;

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    return testenv::waitFollowing(g_clock, done, timeoutMs);
}

// The open dialog of that object name and type (on the window's dialog layer).
template <typename T = SuperDialog>
T* visibleDialog(const QString& name, int timeoutMs = 10000)
{
    T* found = nullptr;
    static_cast<void>(waitUntil(
        [&] {
            found = testenv::openDialog<T>(name);
            return found != nullptr;
        },
        timeoutMs));
    return found;
}

template <typename T>
T* visibleOfType(int timeoutMs = 10000)
{
    T* found = nullptr;
    static_cast<void>(waitUntil(
        [&] {
            found = testenv::openDialog<T>();
            return found != nullptr;
        },
        timeoutMs));
    return found;
}

void waitGone(const QPointer<QWidget>& widget)
{
    ASSERT_TRUE(waitUntil([&] { return widget.isNull(); }, 10000));
}

QJsonObject productRecord(const QString& id)
{
    for (const QJsonValue& p : productsBox().get("list").toArray())
        if (p["_id"].toString() == id)
            return p.toObject();
    return {};
}

class SaleRefundE2eTest : public ProvisionedBackendFixture
{
protected:
    void SetUp() override
    {
        ProvisionedBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        window = std::make_unique<MainWindow>();
        window->resize(1280, 800);
        startViewTree(*window, true);
        window->show();
        window->activateWindow();
        // The splash loads everything the demo loads, then the PIN login opens.
        ASSERT_TRUE(waitUntil([&] { return window->currentRoute() == routes::login; }, 30000))
            << window->currentRoute().toStdString();
        // From here the app's time follows the test's: the loading ran every timer at once.
        store.clock().setRunAtOnce(false);
        g_clock = &store.clock();
        ASSERT_EQ(testenv::run(loginWithCode("claire", "123456")), LoginOutcome::LoggedIn);
        testenv::processEvents();
    }

    void TearDown() override
    {
        g_clock = nullptr;
        window.reset();
        testenv::processEvents();
        ProvisionedBackendFixture::TearDown();
    }

    template <typename T>
    T* page(int timeoutMs = 10000)
    {
        T* found = nullptr;
        static_cast<void>(waitUntil(
            [&] {
                found = qobject_cast<T*>(window->currentPage());
                return found != nullptr;
            },
            timeoutMs));
        return found;
    }

    // Taps the tile `id` of the current button page of the screen's catalogue.
    static void tapTile(QWidget* screen, const QString& id)
    {
        auto* grid = screen->findChild<CatalogueGridView*>("gridLayoutsButtons");
        ASSERT_TRUE(grid);
        const int index = grid->indexOf(id);
        ASSERT_GE(index, 0) << id.toStdString();
        grid->tapTile(index);
        testenv::processEvents();
    }

    static void tapTitled(QWidget* screen, const QString& title)
    {
        auto* grid = screen->findChild<CatalogueGridView*>("gridLayoutsButtons");
        ASSERT_TRUE(grid);
        for (int i = 0; i < int(grid->tiles().size()); ++i)
            if (grid->tiles()[size_t(i)].card.title == title) {
                grid->tapTile(i);
                testenv::processEvents();
                return;
            }
        FAIL() << "no tile " << title.toStdString();
    }

    static void openTab(QWidget* screen, const QString& layoutId)
    {
        auto* tab = screen->findChild<GridCard*>("gridLayoutTab_" + layoutId);
        ASSERT_TRUE(tab) << layoutId.toStdString();
        tab->click();
        testenv::processEvents();
    }

    static void click(QWidget* parent, const QString& name)
    {
        auto* button = parent->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(button) << name.toStdString();
        button->click();
        testenv::processEvents();
    }

    // Café latte, oat milk, two of them.
    void addLatte(QWidget* screen)
    {
        tapTile(screen, "prd_latte");
        auto* dialog = visibleOfType<DialogOrderAddProduct>();
        ASSERT_TRUE(dialog);
        QPointer<QWidget> guard(dialog);
        click(dialog, "value_av_milk_oat");
        click(dialog, "quantity_2");
        while (guard && dialog->validateButton()->isVisible()) {
            QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
            testenv::processEvents();
            waitUntil([] { return false; }, 50);
        }
        waitGone(guard);
    }

    // A free Pirates session: 3 Adulte, 1 Enfant, one Soda raised with it.
    void addPiratesSlot(QWidget* screen)
    {
        openTab(screen, "gl_games");
        tapTitled(screen, "Pirates");
        auto* dialog = visibleOfType<DialogOrderAddSlot>();
        ASSERT_TRUE(dialog);
        QPointer<QWidget> guard(dialog);
        AddSlotWizardModel* model = dialog->model();
        ASSERT_TRUE(waitUntil([&] { return model->loader()->state() == DaySlotsLoader::State::Loaded; }, 10000));
        std::optional<int> free = autoPickIndex(model->daySlots());
        for (int day = 1; !free && day < 10; ++day) {
            dialog->parts().calendar->tapDay(model->day().addDays(1));
            ASSERT_TRUE(waitUntil([&] { return model->loader()->state() == DaySlotsLoader::State::Loaded; }, 10000));
            free = autoPickIndex(model->daySlots());
        }
        ASSERT_TRUE(free);
        if (model->step() == AddSlotWizardModel::Step::Slot)
            dialog->parts().grid->tapTile(*free);
        ASSERT_EQ(model->step(), AddSlotWizardModel::Step::CustomerCategories);
        auto* players = dialog->parts().players;
        players->findChild<QuantitySelector*>("playersSelector_cc_adult")
            ->findChild<ChoiceTile*>("quantity_3")
            ->click();
        players->findChild<QuantitySelector*>("playersSelector_cc_child")
            ->findChild<ChoiceTile*>("quantity_1")
            ->click();
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        if (guard && model->step() == AddSlotWizardModel::Step::LinkedProducts) {
            for (ProductCard* card : dialog->parts().linked->cards())
                if (QJsonDocument(card->selection()).toJson().contains("prd_soda"))
                    card->findChild<QPushButton*>("linkedPlus")->click();
            QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        }
        waitGone(guard);
        openTab(screen, "gl_bar");
    }

    // Formule anniversaire: the Pirates room for 2 + 2, the cake, five sodas.
    void addBirthdayPackage()
    {
        // The catalogue's package tap.
        fireAndForget(presentAddPackage(productRecord("prd_pkg_birthday"), false), "package tap");
        auto* dialog = visibleOfType<DialogOrderAddPackage>();
        ASSERT_TRUE(dialog);
        QPointer<QWidget> guard(dialog);
        PackageSelectionModel* m = dialog->model()->selection();
        auto tap = [&](const char* name) {
            auto* tile = dialog->findChild<GridCard*>(name);
            ASSERT_TRUE(tile) << name;
            tile->click();
            testenv::processEvents();
        };
        tap("packageTile_1_0");
        tap("packageTile_2_0");
        auto* five = dialog->findChild<QAbstractButton*>("quantity_5");
        ASSERT_TRUE(five);
        five->click();
        tap("packageTile_0_0");
        const QString day = appclock::now().date().addDays(30).toString("yyyyMMdd");
        m->selectSlot(QJsonObject{{"slotId", "pirates-" + day + "-1600"},
                                  {"start", appclock::now().date().addDays(30).toString("yyyy-MM-dd") + " 16:00:00"}});
        m->setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 2}, {"cc_child", 2}}}});
        ASSERT_TRUE(m->isComplete()) << m->missingText().toStdString();
        while (guard && dialog->validateButton()->isVisible()) {
            QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
            waitUntil([] { return false; }, 100);
        }
        waitGone(guard);
    }

    // Taps the order's line of `productId` in the order column, as a finger does.
    void tapOrderLine(QWidget* screen, const QString& productId)
    {
        auto* details = screen->findChild<OrderResumeDetails*>("orderResumeDetails");
        ASSERT_TRUE(details);
        QListView* view = details->view();
        const QJsonArray lines = getIn(orderBox().get("order"), u"lines").toArray();
        int row = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (getInString(lines[i], u"product._id") == productId)
                row = i;
        ASSERT_GE(row, 0) << productId.toStdString();
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        testenv::processEvents();
    }

    QJsonObject orderLine(const QString& productId) const
    {
        for (const QJsonValue& line : getIn(orderBox().get("order"), u"lines").toArray())
            if (getInString(line, u"product._id") == productId)
                return line.toObject();
        return {};
    }

    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(SaleRefundE2eTest, ALineRemovedFromAPaidOrderIsRefundedInCashAndTheNextSaleRuns)
{
    // A new order: Expresso, Soda, two oat-milk lattes, a Pirates slot and the birthday package.
    window->navigate(routes::orderCreate);
    auto* create = page<large::CreateOrderPage>();
    ASSERT_TRUE(create);
    openTab(create, "gl_bar");
    tapTile(create, "prd_espresso");
    tapTile(create, "prd_soda");
    addLatte(create);
    addPiratesSlot(create);
    addBirthdayPackage();
    QStringList picked;
    for (const QJsonValue& line : cartLines())
        picked << line["line_type"].toString() + ":" + line["product"].toString() + line["room"].toString()
                      + line["package"].toString() + " x" + QString::number(line["quantity"].toInt());
    // The Soda raised by the slot joins the Soda line.
    for (const char* expected : {"product:prd_espresso x1", "product:prd_soda x2", "product:prd_latte x2",
                                 "slot:room_pirates x1", "package:prd_pkg_birthday x1"})
        ASSERT_TRUE(picked.contains(QString::fromLatin1(expected)))
            << expected << " in " << picked.join(", ").toStdString();
    click(create, "cartValidate");
    auto* orderPage = page<large::OrderPage>(20000);
    ASSERT_TRUE(orderPage);
    const QString orderId = currentOrderId();
    ASSERT_FALSE(orderId.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !orderPage->model()->actionInProgress(); }));

    // The bar page's "Remise": 10 %.
    openTab(orderPage, "gl_bar");
    tapTitled(orderPage, "Remise");
    auto* discount = visibleDialog("orderDiscountDialog");
    ASSERT_TRUE(discount);
    QPointer<QWidget> discountGuard(discount);
    QTest::mouseClick(discount->findChild<QPushButton*>("discountPreset_10"), Qt::LeftButton);
    QTest::mouseClick(discount->findChild<QPushButton*>("discountApply"), Qt::LeftButton);
    waitGone(discountGuard);
    ASSERT_TRUE(waitUntil([&] { return !requests(api("/orders/" + orderId + "/discount")).isEmpty(); }));

    // A customer, then the payment page: 100 € in cash (120 received), the rest by card, as their
    // panels post them.
    ASSERT_TRUE(testenv::run(editCustomer(QJsonObject{{"_id", "cus_alice"}})));
    click(orderPage, "leftToPayButton");
    ASSERT_TRUE(waitUntil([&] { return window->currentRoute() == routes::orderPayments; }));
    const qint64 total = qint64(paymentBox().get("leftToPay").toDouble());
    ASSERT_GT(total, 10000);
    QJsonObject cash{{"mode", "cash"},
                     {"amount", "100.0"},
                     {"status", "captured"},
                     {"balance", "credit"},
                     {"metadata", QJsonObject{{"amount_received", "12000"}, {"amount_returned", "2000"}}}};
    ASSERT_TRUE(testenv::run(addPaymentToOrder(cash, false)));
    QJsonObject card{{"mode", "credit-card"},
                     {"amount", QString::number(double(total - 10000) / 100.0, 'f', 2)},
                     {"status", "captured"},
                     {"balance", "credit"}};
    ASSERT_TRUE(testenv::run(addPaymentToOrder(card)));
    ASSERT_EQ(qint64(paymentBox().get("leftToPay").toDouble()), 0);
    waitUntil([] { return false; }, 500);

    // The order again, from the list: a tap on its reference. The list shows the orders of today,
    // played on any day: late in the evening no Pirates slot is left today, and the order is played
    // on a later day.
    const QString reference = getInString(orderBox().get("order"), u"reference");
    ASSERT_FALSE(reference.isEmpty());
    configBox().put("posFilterTodayOrder", false);
    window->navigate(routes::orders);
    auto* list = page<OrderListView>();
    ASSERT_TRUE(list);
    QModelIndex row;
    ASSERT_TRUE(waitUntil([&] {
        QAbstractItemModel* m = list->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == reference) {
                    row = m->index(r, c);
                    return true;
                }
        return false;
    })) << reference.toStdString();
    list->grid()->scrollTo(row);
    QTest::mouseClick(list->grid()->viewport(), Qt::LeftButton, {}, list->grid()->visualRect(row).center());
    orderPage = page<large::OrderPage>(20000);
    ASSERT_TRUE(orderPage);

    // The Expresso line tapped, removed, "Oui".
    const QJsonObject espresso = orderLine("prd_espresso");
    ASSERT_FALSE(espresso.isEmpty());
    tapOrderLine(orderPage, "prd_espresso");
    click(orderPage, "lineRemove");
    auto* confirm = visibleDialog("confirmDialog");
    ASSERT_TRUE(confirm);
    clearJournal();
    QTest::mouseClick(confirm->validateButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return orderLine("prd_espresso").isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return !orderPage->model()->actionInProgress(); }));
    const QJsonArray removals = requests(api("/orders/" + orderId + "/lines-product-update"), "POST");
    ASSERT_EQ(removals.size(), 1);
    EXPECT_EQ(removals[0]["body"]["update_line_mode"].toString(), "remove");
    EXPECT_EQ(removals[0]["body"]["line_id"], espresso["_id"]);
    ASSERT_EQ(-qint64(paymentBox().get("leftToPay").toDouble()), 225) << "2.50 less the order's 10 %";

    // "Rembourser Client": the excess, in cash.
    QAbstractButton* refundTile = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        refundTile = orderPage->findChild<QAbstractButton*>("shortcut_refund");
        return refundTile && refundTile->isVisible();
    }));
    refundTile->click();
    auto* refund = visibleDialog<DialogRefundBase>("dialogRefund");
    ASSERT_TRUE(refund);
    QPointer<QWidget> refundGuard(refund);
    DialogPaymentRefundBase* step = refund->refundStep();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->currentAmount(), "225");
    auto* modes = step->findChild<QComboBox*>("refundPaymentMode");
    const int cashIndex = modes->findData(QStringLiteral("cash"));
    ASSERT_GE(cashIndex, 0);
    modes->setCurrentIndex(cashIndex);
    Q_EMIT modes->activated(cashIndex);
    click(step, "refundValidate");
    waitGone(refundGuard);
    ASSERT_TRUE(waitUntil([&] { return qint64(paymentBox().get("leftToPay").toDouble()) == 0; }));
    const QJsonArray refunds = requests(api("/orders/" + orderId + "/payment-json"), "POST");
    ASSERT_EQ(refunds.size(), 1);
    const QJsonObject refunded = refunds[0]["body"].toObject();
    EXPECT_EQ(refunded["mode"].toString(), "cash");
    EXPECT_EQ(refunded["amount"].toDouble(), 2.25);
    EXPECT_EQ(refunded["balance"].toString(), "debit");
    EXPECT_EQ(refunded["status"].toString(), "captured");
    // The order screen heard the refund and refreshed; a few seconds go by, as at the till.
    waitUntil([] { return false; }, 2000);

    // The next sale, from the bar's new-order button: one product.
    clearJournal();
    click(orderPage, "addOrderButton");
    create = page<large::CreateOrderPage>();
    ASSERT_TRUE(create);
    openTab(create, "gl_bar");
    tapTile(create, "prd_soda");
    // On a loaded machine the tap reaches the cart a few turns later: validate once it is there.
    ASSERT_TRUE(waitUntil([] { return cartLines().size() == 1; }));
    click(create, "cartValidate");
    orderPage = page<large::OrderPage>(20000);
    ASSERT_TRUE(orderPage);
    waitUntil([] { return false; }, 3000);
    const QString nextId = currentOrderId();
    EXPECT_NE(nextId, orderId);
    ASSERT_EQ(requests(api("/orders/add"), "POST").size(), 1);
    const QJsonArray lines = requests(api("/orders/" + nextId + "/lines"), "POST");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]["body"]["lines"][0]["product"].toString(), "prd_soda");
    EXPECT_FALSE(orderLine("prd_soda").isEmpty());
}
