// The split tools on an order another till pays at the same time, on one demo back-end: an order of
// 32,00 € in three shares of which the other till pays one, before this till's first share or between
// its two, with this till's page left as it was (the gate stops the charge decided on it) or fetched
// again meanwhile (the tool follows the order read); then the lines tool and the calculator, whose
// amounts were decided before the other till paid. Whatever the order of events, the money taken by
// both tills never passes the order's 32,00 €, and the tool ends on the order as it stands.
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/split/calculator_model.h"
#include "domain/split/lines_model.h"
#include "domain/split/shares_model.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/free_amount_panels.h"
#include "support/other_till.h"
#include "support/test_env.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/split/free_amount.h"
#include "ui/split/split_tools.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The back-end's own cheque mode: a payment in a mode it does not know is refused.
const QJsonObject kCheque{{"_id", "pm_check"}, {"reference", "check"}, {"name", "Chèque"}, {"pos_allowed", true}};
const QJsonObject kCash{{"_id", "pm_cash"}, {"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}};

constexpr qint64 kOrder = 3200; // four beers of 8,00 €

class SplitTwoTillsTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"addPayment"}}});
        configBox().put("posPaymentCustomerTicketEnabled", false);
        configBox().put("posPaymentMerchantTicketEnabled", false);
        paymentModesBox().put("list", QJsonArray{kCheque, kCash});
        other = std::make_unique<OtherTill>(backend());
        ASSERT_FALSE(other->token().isEmpty());
    }

    void createBeerOrder()
    {
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        orderId = created ? (*created)["order"]["_id"].toString() : QString();
        ASSERT_FALSE(orderId.isEmpty());
        const QJsonArray lines{QJsonObject{{"product", "prd_beer"}, {"price", "prc_beer_50cl"}, {"quantity", 4}}};
        ASSERT_TRUE(testenv::run(addLines(lines)));
        ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(kOrder));
        clearJournal();
        ui.banners.clear();
    }

    // What this till posted on the order (the other till's payments carry its serial number), in cents.
    QList<qint64> ownCharges()
    {
        QList<qint64> own;
        for (const QJsonValue& post : requests(api("/orders/" + orderId + "/payment-json"), "POST"))
            if (post["body"]["pos_serial_number"] != OtherTill::kSerial)
                own.append(centsFromJson(post["body"]["amount"]).value_or(-1));
        return own;
    }
    qint64 serverLeft() { return centsOf(other->order(orderId)["leftToPay"]); }

    // Pays by cheque what `free` holds: opens the cheque panel and validates it as it opened. Waits
    // until the attempt has ended and `free` is back on its grid (after a payment, or once a charge the
    // gate stopped has taken the tool to the order as it stands); gives the amount posted, if any.
    std::optional<qint64> payByCheque(FreeAmount* free)
    {
        const qsizetype before = ownCharges().size();
        // The tool may delete its step once the attempt ends.
        const QPointer<FreeAmount> host(free);
        QPushButton* tile = free->findChild<QPushButton*>("modeTile_check");
        EXPECT_TRUE(tile);
        if (!tile)
            return std::nullopt;
        tile->click();
        QPointer<PaymentMode> panel;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (panel = free->findChild<PaymentMode*>()) != nullptr; }));
        if (!panel)
            return std::nullopt;
        panel->findChild<QPushButton*>("validateKey")->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel || !panel->addInProgress(); }, 10000));
        // Back on the grid, or the step holding it left for the tool's own figures.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !host || host->paymentModeSelected().isEmpty() || !host->isVisible(); }, 10000))
            << "the panel stayed open on the amount it was given";
        const QList<qint64> charges = ownCharges();
        if (charges.size() == before)
            return std::nullopt;
        return charges.last();
    }

    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
    std::unique_ptr<OtherTill> other;
    QString orderId;
};

// The large drawer holds its FreeAmount beside the list; the phone drawer shows it once its validate
// button took the selection to the payment step.
FreeAmount* paymentOf(QWidget* drawer, bool phoneDrawer)
{
    if (!phoneDrawer)
        return drawer->findChild<FreeAmount*>();
    drawer->findChild<ButtonValidateAmount*>()->click();
    auto* steps = drawer->findChild<QStackedWidget*>();
    return steps->currentWidget()->objectName() == QLatin1String("sharesPayment")
               ? steps->currentWidget()->findChild<FreeAmount*>()
               : nullptr;
}

} // namespace

// 32,00 € in three shares (10,66 / 10,66 / 10,68); the other till pays 10,66 € of it. This till pays
// what its drawer lists until every share is paid: two shares, 21,34 € in all, never a third.
TEST_F(SplitTwoTillsTest, NoShareTakesMoreThanTheRest)
{
    for (const bool phoneDrawer : {false, true}) {
        for (const int otherTurn : {0, 1}) {
            for (const bool refreshed : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1 drawer, the other till pays before share %2, %3")
                                 .arg(phoneDrawer ? u"phone" : u"large")
                                 .arg(otherTurn + 1)
                                 .arg(refreshed ? u"this till fetched it" : u"unseen here")
                                 .toStdString());
                createBeerOrder();
                ASSERT_FALSE(HasFatalFailure());
                const QList<qint64> shares = splitShares(kOrder, 3);
                ASSERT_EQ(shares, (QList<qint64>{1066, 1066, 1068}));
                int allPaid = 0;
                std::unique_ptr<QWidget> drawer;
                if (phoneDrawer)
                    drawer = std::make_unique<phone::SharesDrawer>(shares, [&] { ++allPaid; });
                else
                    drawer = std::make_unique<large::SharesDrawer>(shares, [&] { ++allPaid; });
                drawer->resize(phoneDrawer ? QSize(420, 760) : QSize(1100, 700));
                drawer->show();
                SharesDrawerModel* model = phoneDrawer ? static_cast<phone::SharesDrawer*>(drawer.get())->model()
                                                       : static_cast<large::SharesDrawer*>(drawer.get())->model();

                int refused = 0;
                bool otherPaid = false;
                for (int paidHere = 0, tries = 0; !model->allPaid() && tries < 6; ++tries) {
                    if (paidHere == otherTurn && !otherPaid) {
                        otherPaid = true;
                        other->pay(orderId, 1066);
                        if (refreshed) {
                            ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
                        }
                    }
                    FreeAmount* free = paymentOf(drawer.get(), phoneDrawer);
                    ASSERT_TRUE(free);
                    const qint64 left = serverLeft();
                    const std::optional<qint64> charged = payByCheque(free);
                    ASSERT_FALSE(HasFatalFailure());
                    if (!charged) {
                        ++refused;
                        continue;
                    }
                    EXPECT_LE(*charged, left) << "a share passed the rest";
                    ++paidHere;
                }
                EXPECT_TRUE(model->allPaid());
                EXPECT_EQ(ownCharges(), (QList<qint64>{1066, 1068})) << "this till's two shares, nothing more";
                EXPECT_EQ(serverLeft(), 0);
                // Unseen here, the first charge after the other till's payment was stopped by the gate;
                // fetched here, the drawer had followed and nothing was stopped.
                EXPECT_EQ(refused, refreshed ? 0 : 1);
                ASSERT_TRUE(QTest::qWaitFor([&] { return allPaid == 1; }));
            }
        }
    }
}

// The units ticked and the calculator's result were decided on the order owing 32,00 €, and the step's
// cheque panel opened on them; the other till then paid 20,00 € of it. The charge decided before is not
// made: unseen here, the gate stops it; fetched here, the step follows the order before anything is
// tried. Either way the step stays on its panel with its amount brought down to the 12,00 € left, and
// says so; validated, that is what is charged. A result computed afterwards is the cashier's.
TEST_F(SplitTwoTillsTest, LinesAndCalculatorBringTheirAmountDownToTheRestOnceTheOrderMoved)
{
    for (const bool calculator : {false, true}) {
        for (const bool refreshed : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(calculator ? u"calculator" : u"lines")
                             .arg(refreshed ? u"this till fetched the order" : u"unseen here")
                             .toStdString());
            createBeerOrder();
            ASSERT_FALSE(HasFatalFailure());
            std::unique_ptr<QWidget> tool;
            // Decides 32,00 € (every unit) or 16,00 € (32 / 2) on the order as shown, and opens the
            // payment step.
            auto decide = [&] {
                if (calculator) {
                    for (const char* key :
                         {"calcKey_C", "calcKey_3", "calcKey_2", "calcKey_divide", "calcKey_2", "calcKey_equals"})
                        tool->findChild<QPushButton*>(key)->click();
                } else {
                    auto* list = tool->findChild<QListView*>("lineUnits");
                    for (int row = 0; row < list->model()->rowCount(); ++row) {
                        list->scrollTo(list->model()->index(row, 0));
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                          list->visualRect(list->model()->index(row, 0)).center());
                    }
                }
                tool->findChild<ButtonValidateAmount*>()->click();
            };
            // The step shown: a step replaced is deleted only on a later turn.
            auto payment = [&]() -> FreeAmount* {
                for (FreeAmount* free : tool->findChildren<FreeAmount*>())
                    if (free->isVisibleTo(tool.get()))
                        return free;
                return nullptr;
            };
            if (calculator)
                tool = std::make_unique<Calculator>();
            else
                tool = std::make_unique<Lines>();
            tool->resize(500, 900);
            tool->show();
            decide();
            ASSERT_TRUE(payment());
            const qint64 computed = calculator ? 1600 : kOrder;
            EXPECT_EQ(free_amount_panels::keypadOpensWith(payment(), kCheque), QString::number(computed));
            payment()->findChild<QPushButton*>("modeTile_check")->click();
            QPointer<PaymentMode> panel;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (panel = payment()->findChild<PaymentMode*>()) != nullptr; }));
            EXPECT_EQ(panel->entry().cents(), computed);

            other->pay(orderId, 2000);
            if (refreshed) {
                ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
            } else {
                panel->findChild<QPushButton*>("validateKey")->click();
                ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->addInProgress(); }, 10000));
                EXPECT_TRUE(ownCharges().isEmpty()) << "charged on the order as it was decided";
                EXPECT_FALSE(ui.banners.isEmpty()) << "the cashier is told the order changed";
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return panel && panel->entry().cents() == 1200; }))
                << "the step's panel did not follow the order as it stands";
            auto* notice = payment()->parentWidget()->findChild<QLabel*>("toolNotice");
            ASSERT_TRUE(notice);
            EXPECT_TRUE(notice->isVisibleTo(tool.get()));
            EXPECT_TRUE(notice->text().contains(formatCents(1200))) << notice->text().toStdString();

            panel->findChild<QPushButton*>("validateKey")->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return ownCharges().size() == 1; }, 10000));
            EXPECT_EQ(ownCharges(), QList<qint64>{1200});
            ASSERT_TRUE(QTest::qWaitFor([&] { return !panel || !panel->addInProgress(); }, 10000));
            EXPECT_EQ(serverLeft(), 0);
            if (!calculator) {
                const QJsonObject posted =
                    requests(api("/orders/" + orderId + "/payment-json"), "POST").last()["body"].toObject();
                EXPECT_EQ(posted["origin_paid_lines"][0]["quantity"], QJsonValue(4)) << "the units ticked";
            } else {
                // Computed again once the order moved: the cashier's amount, as computed.
                decide();
                ASSERT_TRUE(payment());
                EXPECT_EQ(free_amount_panels::keypadOpensWith(payment(), kCheque), "1600");
            }
        }
    }
}
