// Pictures of the cash register against the demo back-end, written to docs/ with POS_WRITE_SCREENSHOTS=1:
// the actions page, the movement dialog (form, confirmation), the check (rows,
// counting, typing), the float step (observations, adjustment), the X ticket in both layouts and the
// close of day (open, confirming, closed). Each also checks what
// it shows.
#include "core/net/api_helper.h"
#include "domain/cash_register/cash_rules.h"
#include "support/backend_fixture.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/cash_register/cash_register_models.h"
#include "ui/cash_register/cash_pages.h"
#include "ui/cash_register/cash_tables.h"
#include "ui/cash_register/detail_cash_keyboard.h"
#include "ui/cash_register/dialog_amounts.h"
#include "ui/cash_register/dialog_amounts_details.h"
#include "ui/cash_register/dialog_cash_float.h"
#include "ui/cash_register/dialog_movement.h"
#include "ui/cash_register/payment_location_actions_page.h"
#include "ui/common/dialog_host.h"
#include "ui/common/theme.h"
#include "ui/shell/pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class CashRegisterScreenshot : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QJsonValue data = backend().getJson(u"/__test/state"_s)[u"data"];
        const QJsonArray locations = data[u"storageLocations"].toArray();
        configBox().put(u"paymentStorageLocations"_s, locations);
        configBox().put(u"paymentStorageLocation"_s, locations[0]);
        configBox().put(u"printerInitType"_s, u"api"_s);
        configBox().put(u"printerReference"_s, u"PRN-ACCUEIL"_s);
        testenv::setDeviceModel(u"E800"_s);
        paymentModesBox().put(u"list"_s, data[u"paymentModes"]);
    }

    void shoot(QWidget* window, const QString& name, const QList<QWidget*>& over = {})
    {
        QTest::qWait(60);
        const QImage image = grab::composeWindow(window, over);
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        grab::save(image, name);
    }

    kit_test::ThemeApplied themed;
    RecordingUiServices ui;
};

} // namespace

TEST_F(CashRegisterScreenshot, ActionsPageMovementAndCheck)
{
    kit_test::MainWindow main;
    main.window.resize(grab::kLarge);
    auto* page = new SettingsPaymentLocationActionsPage;
    main.window.setCentralWidget(page);
    ASSERT_TRUE(
        testenv::waitFor([&] { return page->model()->view() == cash::PaymentLocationActions::View::Ready; }, 10000));
    ASSERT_GT(page->movements()->rowCount(), 0);
    shoot(&main.window, u"cash_register_actions"_s);

    {
        auto* dialog = new DialogPaymentStorageLocationMovement(page->model(), &main.window);
        QCoro::Task<int> shown = showDialog(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->pickDay(appclock::now().toTimeZone(parisZone()).date());
        dialog->findChild<QLineEdit*>(u"movementAmount"_s)->setText(u"12,5"_s);
        auto* mode = dialog->findChild<QComboBox*>(u"movementMode"_s);
        mode->setCurrentIndex(mode->findData(u"cash"_s));
        emit mode->activated(mode->currentIndex());
        dialog->findChild<QPlainTextEdit*>(u"movementDescription"_s)->setPlainText(u"Dépôt au coffre"_s);
        ASSERT_TRUE(dialog->validateButton()->isVisible());
        shoot(&main.window, u"cash_register_movement_form"_s, {dialog});
        dialog->validateButton()->click();
        ASSERT_TRUE(dialog->findChild<QPushButton*>(u"movementConfirm"_s));
        shoot(&main.window, u"cash_register_movement_confirm"_s, {dialog});
        dialog->reject();
        QCoro::waitFor(shown);
    }
    {
        auto* dialog = new DialogPaymentStorageLocationAmounts(page->model(), &main.window);
        QCoro::Task<int> shown = showDialog(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        for (size_t i = 0; i < dialog->entries().size(); ++i)
            if (dialog->entries()[i].mode == u"check"_s)
                dialog->enter(int(i), u"18000"_s, {});
        shoot(&main.window, u"cash_register_check"_s, {dialog});

        cash::VerificationEntry cash = dialog->entries()[0];
        auto* counting = new DialogPaymentStorageLocationAmountsDetails(cash, &main.window);
        QCoro::Task<int> countingShown = showDialog(counting);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(counting));
        for (const auto& [key, times] : {std::pair{u"5000"_s, 3}, std::pair{u"200"_s, 12}, std::pair{u"20"_s, 2}})
            for (int i = 0; i < times; ++i)
                counting->cashKeyboard()->step(key, +1);
        EXPECT_EQ(counting->findChild<QLabel*>(u"realAmount"_s)->text(), formatCents(17440));
        shoot(&main.window, u"cash_register_counting"_s, {dialog, counting});
        counting->switchMode();
        for (const char* key : {"1", "8", "2", "4", "0"})
            counting->press(QString::fromLatin1(key));
        shoot(&main.window, u"cash_register_typing"_s, {dialog, counting});
        counting->reject();
        QCoro::waitFor(countingShown);

        std::vector<cash::VerificationEntry> counted = dialog->entries();
        for (cash::VerificationEntry& e : counted)
            if (!e.newAmount)
                e.newAmount = 18240;
        auto* step = new DialogPaymentStorageLocationCashFloat(counted, &main.window);
        QCoro::Task<int> stepShown = showDialog(step);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(step));
        step->comment()->setPlainText(u"Pièces de 2 € en trop"_s);
        shoot(&main.window, u"cash_register_float_observations"_s, {dialog, step});
        step->validateButton()->click();
        ASSERT_TRUE(step->onFloatStep());
        EXPECT_EQ(step->findChild<QLabel*>(u"cashFloatAdjustment"_s)->text(), formatCents(-3240));
        shoot(&main.window, u"cash_register_float_adjustment"_s, {dialog, step});
        step->reject();
        QCoro::waitFor(stepShown);
        dialog->reject();
        QCoro::waitFor(shown);
    }
}

TEST_F(CashRegisterScreenshot, XTicketInBothLayoutsAndTheSettingsStandIn)
{
    for (const auto& [model, size, name] : {std::tuple{"A920", grab::kTallPhone, "cash_register_x_ticket_phone"},
                                            std::tuple{"E800", grab::kLarge, "cash_register_x_ticket_large"}}) {
        testenv::setDeviceModel(QString::fromLatin1(model));
        kit_test::MainWindow main;
        main.window.resize(size);
        QWidget* page = buildXTicketPage();
        main.window.setCentralWidget(page);
        ASSERT_TRUE(page->findChild<QPushButton*>(u"printXTicket"_s));
        shoot(&main.window, QString::fromLatin1(name));
    }
}

TEST_F(CashRegisterScreenshot, CloseDayOpenConfirmingClosed)
{
    // In French, as the demo shows it: the grids' headers, dates, modes and statuses translated, the
    // balance as the server writes it.
    const kit_test::LanguageApplied french(u"fr"_s);
    kit_test::MainWindow main;
    main.window.resize(grab::kLarge);
    auto* page = new SettingsPaymentLocationCloseDayPage;
    main.window.setCentralWidget(page);
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Open; }, 10000));
    const QAbstractItemModel* payments = page->findChild<QTableView*>(u"closeDayPaymentsGrid"_s)->model();
    EXPECT_EQ(payments->headerData(close_day::Payments::Order, Qt::Horizontal).toString(), u"Commande"_s);
    EXPECT_EQ(payments->index(0, close_day::Payments::Mode).data().toString(), u"Espèces"_s);
    shoot(&main.window, u"cash_register_close_day_open"_s);
    page->confirmClose();
    SuperDialog* confirm = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] {
        confirm = main.window.findChild<SuperDialog*>(u"closeDayConfirm"_s);
        return confirm && confirm->isVisible();
    }));
    // Its last text reads whole, above the buttons.
    const QLabel* last = confirm->findChild<QLabel*>(u"closeDayConfirmLast"_s);
    ASSERT_TRUE(last);
    const QRect lastInDialog(last->mapTo(confirm, QPoint(0, 0)), last->size());
    EXPECT_GE(last->height(), last->heightForWidth(last->width()));
    EXPECT_LE(lastInDialog.bottom(), confirm->validateButton()->mapTo(confirm, QPoint(0, 0)).y());
    EXPECT_TRUE(last->visibleRegion().boundingRect() == last->rect())
        << "shown " << last->visibleRegion().boundingRect().height() << " of " << last->height();
    shoot(&main.window, u"cash_register_close_day_confirm"_s, {confirm});
    confirm->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Closed; }, 10000));
    shoot(&main.window, u"cash_register_close_day_closed"_s);
}
