// The equal-shares and pay-by-lines views on the demo back-end's seeded orders, driven as staff would:
// shares paid in cash through the drawer's panel (what is posted, which shares are marked, where they
// move), a share refused by the server staying unpaid, both drawers to the last share, and units of a
// line ticked, paid with their paid lines, then shown paid.
#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/split/lines_model.h"
#include "domain/split/shares_model.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/free_amount_panels.h"
#include "support/test_env.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/split/free_amount.h"
#include "ui/split/split_tools.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QJsonArray tillModes()
{
    return {QJsonObject{{"_id", "pm_cash"}, {"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}},
            QJsonObject{{"_id", "pm_meal_voucher"},
                        {"reference", "meal-voucher"},
                        {"name", "Titre-restaurant"},
                        {"pos_allowed", true}}};
}

void tapRow(QListView* list, int row)
{
    list->scrollTo(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(row, 0)).center());
}

QString buttonText(QWidget* host)
{
    for (ButtonValidateAmount* b : host->findChildren<ButtonValidateAmount*>())
        if (b->isVisibleTo(host))
            return b->text().section(u'\n', 1);
    return {};
}

class SplitViewsE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        paymentModesBox().put("list", tillModes());
    }

    QString openSeeded(const QString& note)
    {
        for (const QJsonValue& order : backend().getJson("/__test/state")["orders"]["orders"].toArray())
            if (order["pos_observations"].toString() == note)
                orderId = order["_id"].toString();
        EXPECT_FALSE(orderId.isEmpty()) << note.toStdString();
        EXPECT_TRUE(testenv::run(fetchOrder(orderId)));
        clearJournal();
        return orderId;
    }

    QJsonArray posts() { return requests("/api/v2/orders/" + orderId + "/payment-json", "POST"); }

    // Pays what the FreeAmount under `host` holds in cash, handing over exactly the requested amount.
    void payInCash(QWidget* host, const QList<qint64>& notes)
    {
        FreeAmount* free = nullptr;
        for (FreeAmount* f : host->findChildren<FreeAmount*>())
            if (f->isVisibleTo(host))
                free = f;
        ASSERT_TRUE(free);
        QPushButton* tile = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (tile = free->findChild<QPushButton*>("modeTile_cash")); }));
        tile->click();
        PaymentCash* cash = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (cash = free->findChild<PaymentCash*>()) != nullptr; }));
        cash->findChild<QWidget*>("cashPaymentStep")->findChild<QPushButton*>("validateKey")->click();
        for (const qint64 note : notes)
            cash->findChild<QPushButton*>("cashKey_" + QString::number(note))->click();
        const qsizetype before = posts().size();
        cash->findChild<QWidget*>("cashKeyboard")->findChild<QPushButton*>("validateKey")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return posts().size() == before + 1; }, 10000));
    }

    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
    QString orderId;
};

} // namespace

TEST_F(SplitViewsE2eTest, SharesOfWhatIsLeftPaidInCashThroughTheLargeDrawer)
{
    openSeeded("Partage de l'addition en parts égales");
    QList<qint64> computed;
    Shares tool([&](QList<qint64> shares) { computed = shares; });
    EXPECT_TRUE(tool.findChild<QPushButton*>("sharesTile_leftToPay")->property("current").toBool());
    EXPECT_EQ(buttonText(&tool), "4 x " + formatCents(750));
    tool.findChild<QPushButton*>("sharesTile_total")->click();
    EXPECT_EQ(buttonText(&tool), "4 x " + formatCents(1250));
    tool.findChild<QPushButton*>("sharesTile_leftToPay")->click();
    tool.findChild<ButtonValidateAmount*>()->click();
    ASSERT_EQ(computed, (QList<qint64>{750, 750, 750, 750}));

    int allPaid = 0;
    large::SharesDrawer drawer(computed, [&] { ++allPaid; });
    drawer.resize(1100, 700);
    drawer.show();
    auto* list = drawer.findChild<QListView*>("shareList");
    tapRow(list, 1);
    payInCash(&drawer, {1000, 500});
    const QJsonObject body = posts().last()["body"].toObject();
    EXPECT_EQ(body["amount"], "15.0");
    EXPECT_FALSE(body.contains("origin_paid_lines"));

    // The two shares paid move to the end; the selection is the first unpaid share.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawer.model()->isPaid(3); }, 10000));
    EXPECT_TRUE(drawer.model()->isPaid(2));
    EXPECT_FALSE(drawer.model()->isPaid(0) || drawer.model()->isPaid(1));
    EXPECT_EQ(drawer.model()->selectedPayments(), QList<int>{0});
    EXPECT_EQ(free_amount_panels::keypadOpensWith(drawer.findChild<FreeAmount*>(), tillModes()[1].toObject()), "750");
    tapRow(list, 3); // a paid share cannot be selected again
    EXPECT_EQ(drawer.model()->selectedPayments(), QList<int>{0});

    // The server refuses the next share: it stays unpaid and selected.
    patch("paymentModes", "pm_meal_voucher", QJsonObject{{"pos_allowed", false}});
    auto* free = drawer.findChild<FreeAmount*>();
    QPushButton* voucher = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (voucher = free->findChild<QPushButton*>("modeTile_meal-voucher")); }));
    voucher->click();
    PaymentMode* panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (panel = free->findChild<PaymentMode*>()) != nullptr; }));
    const qsizetype banners = ui.banners.size();
    panel->findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.banners.size() == banners + 1; }, 10000));
    EXPECT_FALSE(drawer.model()->isPaid(0) || drawer.model()->isPaid(1));

    // The two shares left, paid at once: every share is paid and the host is told once.
    // Selecting the second share takes the open panel back to the grid with both shares' amount.
    tapRow(list, 1);
    EXPECT_EQ(free_amount_panels::keypadOpensWith(free, tillModes()[1].toObject()), "1500");
    payInCash(&drawer, {1000, 500});
    ASSERT_TRUE(QTest::qWaitFor([&] { return allPaid == 1; }, 10000));
    EXPECT_TRUE(drawer.model()->allPaid());
    EXPECT_FALSE(drawer.findChild<FreeAmount*>()->isEnabled());
    EXPECT_EQ(drawer.findChild<QLabel*>("sharesStatus")->text(), i18n("payment.all_shares_paid"));
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(0));
}

TEST_F(SplitViewsE2eTest, PhoneDrawerPaysEachShareOnceAndNoMore)
{
    openSeeded("Partage de l'addition en parts égales");
    int allPaid = 0;
    phone::SharesDrawer drawer({1500, 1500}, [&] { ++allPaid; });
    drawer.resize(420, 760);
    drawer.show();
    auto* steps = drawer.findChild<QStackedWidget*>();
    for (int share = 0; share < 2; ++share) {
        drawer.findChild<ButtonValidateAmount*>()->click();
        ASSERT_EQ(steps->currentWidget()->objectName(), "sharesPayment");
        payInCash(steps->currentWidget(), {1000, 500});
        ASSERT_TRUE(QTest::qWaitFor([&] { return steps->currentWidget()->objectName() == "sharesCapture"; }, 10000));
    }
    EXPECT_EQ(posts().size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return allPaid == 1; }));
    EXPECT_EQ(buttonText(&drawer), i18n("payment.all_shares_paid"));
    // Nothing left to pay: the button does nothing, no share can be paid twice.
    drawer.findChild<ButtonValidateAmount*>()->click();
    EXPECT_EQ(steps->currentWidget()->objectName(), "sharesCapture");
    EXPECT_TRUE(drawer.model()->selectedPayments().isEmpty());
}

TEST_F(SplitViewsE2eTest, LinesTickedPaidWithTheirPaidLinesThenShownPaid)
{
    openSeeded("Paiement par ligne");
    Lines tool;
    tool.resize(600, 900);
    tool.show();
    auto* band = tool.findChild<QLabel*>("linesWarning");
    EXPECT_TRUE(band->isVisibleTo(&tool));
    EXPECT_EQ(band->text(), i18nPlural("payment.warning_unlink_payment_products", 2)) << "a cash and a failed payment";

    LinesModel* model = tool.model();
    auto rowsOf = [&](const char* product) {
        QList<int> rows;
        for (int i = 0; i < model->rowCount(); ++i)
            if (model->rows()[i]["product"]["_id"] == QJsonValue(product))
                rows << i;
        return rows;
    };
    const QList<int> tickets = rowsOf("prd_ticket_single");
    ASSERT_EQ(tickets.size(), 3);
    EXPECT_TRUE(model->isPaid(tickets[2]));
    const QString ticketLine = model->rows()[tickets[0]]["_id"].toString();
    auto* list = tool.findChild<QListView*>("lineUnits");

    // "Reset" then validate: nothing is sent.
    tapRow(list, tickets[0]);
    tool.findChild<QPushButton*>("linesReset")->click();
    tool.findChild<ButtonValidateAmount*>()->click();
    EXPECT_EQ(model->currentStep(), "capture");

    tapRow(list, tickets[0]);
    tapRow(list, tickets[1]);
    EXPECT_EQ(buttonText(&tool), formatCents(2000));
    tool.findChild<ButtonValidateAmount*>()->click();
    auto* steps = tool.findChild<QStackedWidget*>();
    ASSERT_EQ(steps->currentWidget()->objectName(), "linesPayment");
    payInCash(steps->currentWidget(), {2000});
    const QJsonObject body = posts().last()["body"].toObject();
    EXPECT_EQ(body["amount"], "20.0");
    const QJsonArray expected{QJsonObject{{"line", ticketLine},
                                          {"price", "prc_ticket_single"},
                                          {"product", "prd_ticket_single"},
                                          {"booking", QJsonValue()},
                                          {"quantity", 2},
                                          {"amount", 2000}}};
    EXPECT_EQ(body["origin_paid_lines"].toArray(), expected);

    // The rows are read again: the three ticket units are paid, the band still counts 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps->currentWidget()->objectName() == "linesCapture"; }, 10000));
    const QList<int> after = rowsOf("prd_ticket_single");
    ASSERT_EQ(after.size(), 3);
    for (const int row : after)
        EXPECT_TRUE(model->isPaid(row)) << row;
    EXPECT_EQ(list->model()->rowCount(), model->rowCount());

    // A discounted pizza adds its discounted price; its entry carries the undiscounted amount.
    const QList<int> pizzas = rowsOf("prd_pizza");
    ASSERT_FALSE(pizzas.isEmpty());
    tapRow(list, pizzas[0]);
    EXPECT_EQ(buttonText(&tool), formatCents(1050));
    tool.findChild<ButtonValidateAmount*>()->click();
    payInCash(steps->currentWidget(), {1000, 50});
    const QJsonObject pizza = posts().last()["body"].toObject();
    EXPECT_EQ(pizza["amount"], "10.5");
    EXPECT_EQ(pizza["origin_paid_lines"][0]["amount"], QJsonValue(1200));
}
