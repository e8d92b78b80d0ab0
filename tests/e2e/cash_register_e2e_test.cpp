// The cash register against the demo back-end, through the real pages and dialogs on a desktop with
// claire logged in: the amounts the server computes, the movements from the UTC date of the last check, a
// movement posted once its confirmation is validated (a failed post keeps the dialog and its request
// key), a check posted before it is printed (a refusal prints nothing and keeps the counts), the drawer,
// the order cell, the X ticket on the pool and on the printer channel with its PDFs, the close of a
// business day at 02:30, its confirmation and the lock of every payment of the day.
#include "core/clock.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/http_client.h"
#include "core/store/hive_helper.h"
#include "domain/cash_register/cash_register_models.h"
#include "domain/order/lost_answer.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/payment/payment_modes.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/other_till.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/cash_register/cash_pages.h"
#include "ui/cash_register/cash_tables.h"
#include "ui/cash_register/detail_cash_keyboard.h"
#include "ui/cash_register/dialog_amounts.h"
#include "ui/cash_register/dialog_amounts_details.h"
#include "ui/cash_register/dialog_cash_float.h"
#include "ui/cash_register/dialog_movement.h"
#include "ui/cash_register/payment_location_actions_page.h"
#include "ui/common/pdf_print.h"
#include "ui/dashboard/dashboard_stats_card.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QDate parisToday() { return appclock::now().toTimeZone(parisZone()).date(); }

class CashRegisterE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDesktop(true);
        const QJsonValue data = backend().getJson(u"/__test/state"_s)[u"data"];
        locations = data[u"storageLocations"].toArray();
        configBox().put(u"paymentStorageLocations"_s, locations);
        useOwnLocation(u"psl_main_register"_s);
        configBox().put(u"printerInitType"_s, u"api"_s);
        configBox().put(u"printerReference"_s, u"PRN-ACCUEIL"_s);
        testenv::setDeviceModel(u"WINDOWS"_s);
        paymentModesBox().put(u"list"_s, data[u"paymentModes"]);
        window.resize(1280, 800);
        window.show();
    }

    void useOwnLocation(const QString& id)
    {
        for (const QJsonValue& l : locations)
            if (l[u"_id"].toString() == id)
                configBox().put(u"paymentStorageLocation"_s, l);
    }

    // The location as the server computes it now.
    QJsonObject served(const QString& id)
    {
        const std::optional<QJsonValue> answer = testenv::run(baseApi().get(u"/pos/payment-storage/location/"_s + id));
        return answer ? (*answer)[u"paymentStorageLocation"].toObject() : QJsonObject();
    }

    SettingsPaymentLocationActionsPage* openActions()
    {
        auto* page = new SettingsPaymentLocationActionsPage;
        window.setCentralWidget(page);
        const bool ready =
            testenv::waitFor([&] { return page->model()->view() == cash::PaymentLocationActions::View::Ready; }, 10000);
        return ready ? page : nullptr;
    }

    // The movement dialog opened from the actions page.
    QPointer<DialogPaymentStorageLocationMovement> openMovement()
    {
        SettingsPaymentLocationActionsPage* page = openActions();
        if (!page)
            return nullptr;
        page->findChild<QPushButton*>(u"addMovementButton"_s)->click();
        return openDialog<DialogPaymentStorageLocationMovement>(u"dialogPaymentStorageLocationMovement"_s);
    }
    // Today, `amount` as typed, cash, and `destination` when given, chosen as the user does.
    static void fillMovement(DialogPaymentStorageLocationMovement* dialog, const QString& amount,
                             const QString& destination = {})
    {
        dialog->pickDay(parisToday());
        dialog->findChild<QLineEdit*>(u"movementAmount"_s)->setText(amount);
        auto* mode = dialog->findChild<QComboBox*>(u"movementMode"_s);
        mode->setCurrentIndex(mode->findData(u"cash"_s));
        emit mode->activated(mode->currentIndex());
        if (destination.isEmpty())
            return;
        auto* to = dialog->findChild<QComboBox*>(u"movementDestination"_s);
        to->setCurrentIndex(to->findData(destination));
        emit to->activated(to->currentIndex());
    }

    QJsonArray movementGets(const QString& id)
    {
        QJsonArray out;
        for (const QJsonValue& r : journal())
            if (r[u"method"] == u"GET"_s
                && r[u"path"].toString().startsWith(api(u"/pos/payment-storage/locations/"_s + id + u"/movements"_s)))
                out.append(r);
        return out;
    }

    QString lastBanner() const { return ui.banners.isEmpty() ? QString() : ui.banners.last().text; }
    QJsonArray printJobs(const QString& document)
    {
        QJsonArray out;
        for (const QJsonValue& job : backend().getJson(u"/__test/state"_s)[u"printJobs"].toArray())
            if (job[u"document"] == document)
                out.append(job);
        return out;
    }

    RecordingUiServices ui;
    QJsonArray locations;
    QMainWindow window;
};

TEST_F(CashRegisterE2eTest, PageShowsTheServersAmountsAndMovementsFromTheChecksUtcDate)
{
    useOwnLocation(u"psl_bar_register"_s);
    SettingsPaymentLocationActionsPage* page = openActions();
    ASSERT_TRUE(page);
    const QJsonObject bar = served(u"psl_bar_register"_s);
    EXPECT_EQ(page->model()->locationId(), "psl_bar_register");
    EXPECT_EQ(page->model()->amountCents(), centsOf(bar[u"amount"], -1));
    auto* total = page->findChild<QLabel*>(u"paymentLocationTotal"_s);
    ASSERT_TRUE(total);
    EXPECT_TRUE(total->text().contains(formatCents(centsOf(bar[u"amount"], 0))));
    const QList<DashboardStatsCard*> tiles = page->findChildren<DashboardStatsCard*>();
    ASSERT_EQ(tiles.size(), bar[u"amount_details"].toArray().size());
    EXPECT_EQ(tiles[0]->value(), formatCents(centsOf(bar[u"amount_details"][0][u"amount"], 0)));
    // The check was made at 23:30 UTC (after midnight in Paris, the day before or, in the half hour
    // after midnight, the day before that): the list starts on that UTC date, not on the Paris one.
    const std::optional<QJsonValue> located =
        testenv::run(baseApi().get(u"/pos/payment-storage/location/psl_bar_register"_s));
    ASSERT_TRUE(located);
    const QString checked = (*located)[u"lastHistory"][u"created_on"].toString();
    ASSERT_TRUE(checked.endsWith(u"T23:30:00.000Z"_s)) << checked.toStdString();
    const QJsonArray gets = movementGets(u"psl_bar_register"_s);
    ASSERT_EQ(gets.size(), 1);
    EXPECT_EQ(gets[0][u"query"][u"start"].toString(), checked.left(10));
    EXPECT_TRUE(page->findChild<QLabel*>(u"paymentLocationLastCheck"_s));
    EXPECT_TRUE(page->findChild<QPushButton*>(u"addMovementButton"_s)) << "four locations";
}

TEST_F(CashRegisterE2eTest, MovementsStartOnTheUtcDateTheCheckTextGives)
{
    const QJsonObject bar = served(u"psl_bar_register"_s);
    ASSERT_FALSE(bar.isEmpty());
    const struct
    {
        const char* createdOn;
        const char* start;
    } cases[] = {
        {"2026-12-14T23:30:00.000Z", "2026-12-14"},      // 00:30 in Paris on the 15th
        {"2026-12-15T00:30:00.000+01:00", "2026-12-14"}, // the same instant written in Paris time
        {"2026-12-15T09:00:00.000Z", "2026-12-15"},
    };
    useOwnLocation(u"psl_bar_register"_s);
    for (const auto& c : cases) {
        const QJsonObject check{
            {u"created_on"_s, QString::fromLatin1(c.createdOn)},
            {u"account"_s, QJsonObject{{u"user"_s, QJsonObject{{u"name"_s, QJsonObject{{u"full"_s, u"Claire"_s}}}}}}}};
        failNext(FailRule{
            .method = u"GET"_s,
            .path = api(u"/pos/payment-storage/location/psl_bar_register"_s),
            .status = 200,
            .body = QJsonObject{{u"success"_s, true}, {u"paymentStorageLocation"_s, bar}, {u"lastHistory"_s, check}}});
        clearJournal();
        SettingsPaymentLocationActionsPage* page = openActions();
        ASSERT_TRUE(page) << c.createdOn;
        const QJsonArray gets = movementGets(u"psl_bar_register"_s);
        ASSERT_EQ(gets.size(), 1) << c.createdOn;
        EXPECT_EQ(gets[0][u"query"][u"start"].toString(), QString::fromLatin1(c.start)) << c.createdOn;
    }
}

TEST_F(CashRegisterE2eTest, NoListShowsTheDevicesOwnLocationAndAFailedMovementsLoadOffersARetry)
{
    configBox().put(u"paymentStorageLocations"_s, QJsonArray());
    failNext(u"GET"_s, api(u"/pos/payment-storage/locations/psl_main_register/movements/"_s), 500);
    auto* page = new SettingsPaymentLocationActionsPage;
    window.setCentralWidget(page);
    ASSERT_TRUE(
        testenv::waitFor([&] { return page->model()->view() == cash::PaymentLocationActions::View::Failed; }, 10000));
    auto* retry = page->findChild<QPushButton*>(u"paymentLocationRetry"_s);
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(
        testenv::waitFor([&] { return page->model()->view() == cash::PaymentLocationActions::View::Ready; }, 10000));
    EXPECT_EQ(page->model()->locationId(), "psl_main_register");
    EXPECT_FALSE(page->findChild<QPushButton*>(u"addMovementButton"_s)) << "no other location to move to";

    // The location itself unanswered: the same error and retry, not an endless loader.
    failNext(u"GET"_s, api(u"/pos/payment-storage/location/psl_main_register"_s), 500);
    auto* again = new SettingsPaymentLocationActionsPage;
    window.setCentralWidget(again);
    ASSERT_TRUE(
        testenv::waitFor([&] { return again->model()->view() == cash::PaymentLocationActions::View::Failed; }, 10000));
    again->findChild<QPushButton*>(u"paymentLocationRetry"_s)->click();
    ASSERT_TRUE(
        testenv::waitFor([&] { return again->model()->view() == cash::PaymentLocationActions::View::Ready; }, 10000));

    // Nothing stored at all: said, not an endless loader.
    configBox().put(u"paymentStorageLocation"_s, QJsonValue(u""_s));
    auto* none = new SettingsPaymentLocationActionsPage;
    window.setCentralWidget(none);
    EXPECT_EQ(none->model()->view(), cash::PaymentLocationActions::View::NoLocation);
    EXPECT_TRUE(none->findChild<QLabel*>(u"paymentLocationNone"_s));
}

TEST_F(CashRegisterE2eTest, MovementPostsOnceConfirmedAndAFailedPostKeepsTheDialogAndItsKey)
{
    QPointer<DialogPaymentStorageLocationMovement> dialog = openMovement();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->validateButton()->isVisible()) << "no day, mode nor amount yet";
    fillMovement(dialog, u"12,5"_s, u"psl_safe"_s);
    ASSERT_TRUE(dialog->validateButton()->isVisible());
    dialog->validateButton()->click();
    auto* confirm = dialog->findChild<QPushButton*>(u"movementConfirm"_s);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(dialog->findChild<QLabel*>(u"movementAmountShown"_s)->text(), formatCents(1250));

    const QString path = api(u"/pos/payment-storage/locations/psl_main_register/movements"_s);
    failNext(u"POST"_s, path, 500);
    confirm->click();
    ASSERT_TRUE(testenv::waitFor([&] { return requests(path, u"POST"_s).size() == 1 && !dialog->busy(); }, 10000));
    EXPECT_TRUE(dialog->isVisible()) << "the confirmation stays";
    const auto* toCheck = dialog->findChild<QLabel*>(u"movementToCheck"_s);
    EXPECT_TRUE(toCheck && toCheck->isVisible()) << "a 500: to check";
    const QJsonValue firstKey = requests(path, u"POST"_s)[0][u"headers"][u"idempotency-key"];
    clearJournal();
    confirm->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }, 10000));
    const QJsonArray posts = requests(path, u"POST"_s);
    ASSERT_EQ(posts.size(), 1);
    const QJsonValue body = posts[0][u"body"];
    EXPECT_EQ(body[u"amount"], "12.5");
    EXPECT_EQ(body[u"type"], "out");
    EXPECT_EQ(body[u"payment_mode"], "cash");
    EXPECT_EQ(body[u"payment_storage_location_from"], "psl_main_register");
    EXPECT_EQ(body[u"payment_storage_location_to"], "psl_safe");
    EXPECT_EQ(body[u"pos_serial_number"], "VIRTUALDEVICE");
    EXPECT_FALSE(firstKey.toString().isEmpty());
    EXPECT_EQ(posts[0][u"headers"][u"idempotency-key"], firstKey) << "the same content again: the same key";
    // The 500 said nothing of the movement: the movements were read before it went again; then the
    // location and its movements again.
    ASSERT_TRUE(testenv::waitFor([&] { return movementGets(u"psl_main_register"_s).size() == 2; }, 10000));
    EXPECT_EQ(requests(api(u"/pos/payment-storage/location/psl_main_register"_s), u"GET"_s).size(), 1);
}

// A movement whose answer never came (the server recorded it after the till stopped waiting): the
// cashier is told it is not on record yet, and the same movement confirmed again reads the movements
// first, finds it, and posts nothing more: one transfer, the dialog closed on it.
TEST_F(CashRegisterE2eTest, AMovementWhoseAnswerNeverCameIsRecordedOnceOnTheRetry)
{
    QPointer<DialogPaymentStorageLocationMovement> dialog = openMovement();
    ASSERT_TRUE(dialog);
    fillMovement(dialog, u"12,5"_s, u"psl_safe"_s);
    dialog->validateButton()->click();
    auto* confirm = dialog->findChild<QPushButton*>(u"movementConfirm"_s);
    ASSERT_TRUE(confirm);

    const QString path = api(u"/pos/payment-storage/locations/psl_main_register/movements"_s);
    const auto transfers = [this] {
        return backend().getJson(u"/__test/state"_s)[u"data"][u"cashRegister"][u"transfers"].toArray().size();
    };
    const qsizetype before = transfers();
    const QString words = i18n(u"lost_answer.what.movement"_s, {{u"amount"_s, formatCents(1250)}});
    setRequestTimeout(std::chrono::milliseconds(1000));
    latency(std::chrono::milliseconds(1500), path);
    confirm->click();
    ASSERT_TRUE(testenv::waitFor([&] { return lastBanner() == lostAnswerText(FoundAct::NotYet, words); }, 10000))
        << lastBanner().toStdString();
    ASSERT_TRUE(testenv::waitFor([&] { return transfers() == before + 1; }, 10000)) << "recorded all the same";
    latency(std::chrono::milliseconds(0));
    setRequestTimeout(kDefaultRequestTimeout);
    ASSERT_TRUE(testenv::waitFor([&] { return !dialog->busy(); }, 10000));
    ASSERT_TRUE(dialog->isVisible()) << "the confirmation stays";
    EXPECT_FALSE(dialog->findChild<QLabel*>(u"movementError"_s)->isVisible()) << "no failure: it may still land";
    auto* toCheck = dialog->findChild<QLabel*>(u"movementToCheck"_s);
    ASSERT_TRUE(toCheck);
    EXPECT_TRUE(toCheck->isVisible() && toCheck->text().contains(words)) << toCheck->text().toStdString();

    confirm->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }, 10000)) << "found: done";
    EXPECT_EQ(lastBanner(), lostAnswerText(FoundAct::Recorded, words));
    EXPECT_EQ(requests(path, u"POST"_s).size(), 1) << "not posted a second time";
    EXPECT_EQ(transfers(), before + 1);
}

// A movement that got no answer that says what was done may still land: the confirmation says it is to
// check, in the to-check words, never "Une erreur est survenue", and stays to validate again (which reads
// first); a refusal is still said as a failure, in the server's words.
TEST_F(CashRegisterE2eTest, AMovementWithoutAnswerIsToCheckNeverFailedAndARefusalIsAFailure)
{
    struct Case
    {
        const char* what;
        QString amount; // one each: no case is the retry of another
        qint64 cents;
        FailRule rule;
        bool lost;
    };
    const QString path = api(u"/pos/payment-storage/locations/psl_main_register/movements"_s);
    const QJsonObject refusal{{"success", false}, {"error", "Mouvement refusé"}};
    const Case cases[] = {
        {"a gateway's 502", u"12,5"_s, 1250, FailRule{"POST", path, 502}, true},
        {"a refusal", u"14"_s, 1400, FailRule{"POST", path, 200, 1, FailMode::Status, refusal}, false},
    };
    const kit_test::ThemeApplied themed; // for the picture of the confirmation to check
    const testenv::InFrench french;
    const QString failure = i18n(u"general.error_occurred"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<DialogPaymentStorageLocationMovement> dialog = openMovement();
        ASSERT_TRUE(dialog);
        fillMovement(dialog, c.amount, u"psl_safe"_s);
        dialog->validateButton()->click();
        auto* confirm = dialog->findChild<QPushButton*>(u"movementConfirm"_s);
        ASSERT_TRUE(confirm);
        ui.banners.clear();
        clearJournal();
        failNext(c.rule);
        confirm->click();
        ASSERT_TRUE(testenv::waitFor([&] { return requests(path, u"POST"_s).size() == 1 && !dialog->busy(); }, 10000));
        EXPECT_TRUE(dialog->isVisible()) << "the confirmation stays";
        EXPECT_TRUE(confirm->isEnabled()) << "to validate again";
        auto* error = dialog->findChild<QLabel*>(u"movementError"_s);
        auto* toCheck = dialog->findChild<QLabel*>(u"movementToCheck"_s);
        const QString words = i18n(u"lost_answer.what.movement"_s, {{u"amount"_s, formatCents(c.cents)}});
        if (c.lost) {
            EXPECT_FALSE(error->isVisible()) << "no failure: " << error->text().toStdString();
            EXPECT_FALSE(error->isVisible() && error->text().startsWith(failure));
            ASSERT_TRUE(toCheck);
            EXPECT_TRUE(toCheck->isVisible());
            EXPECT_TRUE(toCheck->text().contains(words)) << toCheck->text().toStdString();
            qsizetype told = -1;
            for (qsizetype i = 0; i < ui.banners.size(); ++i)
                if (ui.banners[i].text == lostAnswerText(FoundAct::NotYet, words))
                    told = i;
            ASSERT_GE(told, 0) << "told to check";
            for (qsizetype i = told + 1; i < ui.banners.size(); ++i)
                EXPECT_FALSE(ui.banners[i].text.startsWith(failure)) << ui.banners[i].text.toStdString();
            if (c.cents == 1250)
                grab::save(grab::composeWindow(&window, {dialog.data()}), u"cash_register_movement_to_check"_s);
        } else {
            EXPECT_TRUE(error->isVisible());
            EXPECT_EQ(error->text(), u"Mouvement refusé"_s);
            EXPECT_FALSE(toCheck && toCheck->isVisible());
        }
        dialog->findChild<QPushButton*>(u"movementCancel"_s)->click();
        ASSERT_TRUE(testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }));
    }
}

TEST_F(CashRegisterE2eTest, RefusedMovementShowsTheServersErrorAndKeepsTheConfirmation)
{
    QPointer<DialogPaymentStorageLocationMovement> dialog = openMovement();
    ASSERT_TRUE(dialog);
    fillMovement(dialog, u"999999"_s);
    dialog->validateButton()->click();
    dialog->findChild<QPushButton*>(u"movementConfirm"_s)->click();
    auto* error = dialog->findChild<QLabel*>(u"movementError"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return error->isVisible(); }, 10000));
    EXPECT_TRUE(error->text().contains(u"dépasse"_s)) << error->text().toStdString();
    EXPECT_TRUE(dialog->isVisible());
    dialog->findChild<QPushButton*>(u"movementCancel"_s)->click();
    EXPECT_TRUE(testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }));
}

// Counts 3 × 50 € and 12 × 2 € for cash (174.00) and the expected amount for the check; the card is
// auto-validated. Gives the dialog.
DialogPaymentStorageLocationAmounts* countEverything(SettingsPaymentLocationActionsPage* page)
{
    page->findChild<QPushButton*>(u"verifyStorageLocationButton"_s)->click();
    auto* dialog = openDialog<DialogPaymentStorageLocationAmounts>(u"dialogPaymentStorageLocationAmounts"_s);
    if (!dialog)
        return nullptr;
    auto* cashRow = dialog->findChild<QPushButton*>(u"amountRow_cash"_s);
    auto* cardRow = dialog->findChild<QPushButton*>(u"amountRow_credit-card"_s);
    EXPECT_TRUE(cardRow && !cardRow->isEnabled()) << "auto-validated";
    cashRow->click();
    QPointer<DialogPaymentStorageLocationAmountsDetails> details =
        openDialog<DialogPaymentStorageLocationAmountsDetails>(u"dialogPaymentStorageLocationAmountsDetails"_s);
    EXPECT_TRUE(details);
    if (!details)
        return nullptr;
    for (int i = 0; i < 3; ++i)
        details->cashKeyboard()->findChild<QPushButton*>(u"cashPlus_5000"_s)->click();
    for (int i = 0; i < 12; ++i)
        details->cashKeyboard()->findChild<QPushButton*>(u"cashPlus_200"_s)->click();
    EXPECT_EQ(details->entry().amount, "17400");
    details->validateButton()->click();
    EXPECT_TRUE(testenv::waitFor([&] { return !details || !details->isVisible(); }));
    for (size_t i = 0; i < dialog->entries().size(); ++i)
        if (dialog->entries()[i].mode == u"check"_s)
            dialog->enter(int(i), QString::number(dialog->entries()[i].amount), {});
    return dialog;
}

// The float step: a comment, the adjustment, validate.
void finishFloatStep(const QString& comment)
{
    auto* step = openDialog<DialogPaymentStorageLocationCashFloat>(u"dialogPaymentStorageLocationCashFloat"_s);
    ASSERT_TRUE(step);
    step->comment()->setPlainText(comment);
    step->validateButton()->click();
    ASSERT_TRUE(step->onFloatStep());
    // Float 150, counted 174: 24 to remove, to the safe.
    EXPECT_EQ(step->findChild<QLabel*>(u"cashFloatAdjustment"_s)->text(), formatCents(-2400));
    step->validateButton()->click();
}

TEST_F(CashRegisterE2eTest, CheckIsPostedWithCentsAndCountsThenPrinted)
{
    SettingsPaymentLocationActionsPage* page = openActions();
    ASSERT_TRUE(page);
    QPointer<DialogPaymentStorageLocationAmounts> dialog = countEverything(page);
    ASSERT_TRUE(dialog);
    dialog->validateButton()->click();
    finishFloatStep(u"Écart de 24 €"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }, 10000));
    const QString path = api(u"/pos/payment-storage/locations/psl_main_register/amount-details"_s);
    const QJsonArray posts = requests(path, u"POST"_s);
    ASSERT_EQ(posts.size(), 1);
    const QJsonValue cash = posts[0][u"body"][u"amount_details"][u"cash"];
    EXPECT_EQ(cash[u"new_amount"].toInteger(), 17400);
    EXPECT_EQ(cash[u"details"][u"5000"].toInteger(), 3);
    EXPECT_EQ(cash[u"details"][u"200"].toInteger(), 12);
    EXPECT_EQ(posts[0][u"body"][u"amount_details"][u"credit-card"][u"new_amount"].toInteger(),
              centsOf(posts[0][u"body"][u"amount_details"][u"credit-card"][u"amount"], -1));
    EXPECT_EQ(posts[0][u"body"][u"observations"], u"Écart de 24 €"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return printJobs(u"print-location-amounts"_s).size() == 1; }, 10000));
    // Posted first, printed after.
    const QStringList order = paths(journal());
    EXPECT_LT(order.indexOf(path), order.indexOf(api(u"/pool-printers/PRN-ACCUEIL/print-location-amounts"_s)));
    // The page reloads the location: the counted cash is what it holds now.
    auto heldCash = [&] {
        for (const QJsonValue& d : page->model()->location().value(u"amount_details"_s).toArray())
            if (d[u"mode"] == u"cash"_s)
                return centsOf(d[u"amount"], -1);
        return qint64(-1);
    };
    EXPECT_TRUE(testenv::waitFor([&] { return heldCash() == 17400; }, 10000));
}

TEST_F(CashRegisterE2eTest, RefusedCheckPrintsNothingAndKeepsTheCounts)
{
    SettingsPaymentLocationActionsPage* page = openActions();
    ASSERT_TRUE(page);
    DialogPaymentStorageLocationAmounts* dialog = countEverything(page);
    ASSERT_TRUE(dialog);
    const QString path = api(u"/pos/payment-storage/locations/psl_main_register/amount-details"_s);
    failNext(FailRule{.method = u"POST"_s,
                      .path = path,
                      .status = 200,
                      .body = QJsonObject{{u"success"_s, false}, {u"error"_s, u"Caisse verrouillée"_s}}});
    dialog->validateButton()->click();
    finishFloatStep(u"Premier essai"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return requests(path, u"POST"_s).size() == 1 && !dialog->busy(); }, 10000));
    EXPECT_EQ(lastBanner(), u"Caisse verrouillée"_s);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(printJobs(u"print-location-amounts"_s).isEmpty());
    bool kept = false;
    for (const cash::VerificationEntry& e : dialog->entries())
        if (e.mode == u"cash"_s)
            kept = e.newAmount == 17400 && e.details.value(u"5000"_s).toInt() == 3;
    EXPECT_TRUE(kept) << "the counts stay for another try";
    EXPECT_EQ(dialog->observations(), u"Premier essai"_s);
}

TEST_F(CashRegisterE2eTest, DrawerOpensOnceAndAnOrderCellOpensTheOrderUnlessItsFetchFails)
{
    SettingsPaymentLocationActionsPage* page = openActions();
    ASSERT_TRUE(page);
    page->findChild<QPushButton*>(u"openCashDrawerButton"_s)->click();
    ASSERT_TRUE(testenv::waitFor(
        [&] { return backend().getJson(u"/__test/state"_s)[u"cashDrawerOpenings"].toArray().size() == 1; }, 10000));

    auto* grid = page->findChild<QTableView*>(u"paymentLocationMovements"_s);
    ASSERT_TRUE(grid);
    int row = -1;
    for (int r = 0; r < page->movements()->rowCount() && row < 0; ++r)
        if (!getInString(page->movements()->list()->record(r), u"order._id").isEmpty())
            row = r;
    ASSERT_GE(row, 0) << "a seeded payment's movement";
    const QString orderId = getInString(page->movements()->list()->record(row), u"order._id");
    const QModelIndex cell = page->movements()->index(row, PaymentStorageMovements::Order);

    failNext(u"GET"_s, api(u"/pos/orders/"_s + orderId + u"/fetch"_s), 500);
    emit grid->clicked(cell);
    ASSERT_TRUE(testenv::waitFor(
        [&] { return requests(api(u"/pos/orders/"_s + orderId + u"/fetch"_s), u"GET"_s).size() == 1; }, 10000));
    testenv::processEvents();
    EXPECT_FALSE(ui.routes.contains(u"/order"_s)) << "a failed fetch stays";

    emit grid->clicked(cell);
    ASSERT_TRUE(testenv::waitFor([&] { return ui.routes.contains(u"/order"_s); }, 10000));
    EXPECT_EQ(orderBox().get(u"id"_s), orderId);
}

TEST_F(CashRegisterE2eTest, XTicketOnThePoolNamesTheDeviceOnlyWithTheSwitchAndThePdfsArePrinted)
{
    QList<QByteArray> printed;
    ui::setPdfPrintSeam([&](const QByteArray& bytes, const QString&) {
        printed.append(bytes);
        return ui::PdfPrint::Printed;
    });
    auto* page = new large::SettingsPaymentLocationXTicket;
    window.setCentralWidget(page);
    const QString day = parisToday().toString(u"yyyy-MM-dd"_s);
    const QString pool = api(u"/pool-printers/PRN-ACCUEIL/print-x-ticket"_s);
    page->findChild<QPushButton*>(u"printXTicket"_s)->click();
    ASSERT_TRUE(testenv::waitFor([&] { return requests(pool, u"POST"_s).size() == 1 && !page->model()->loading(); }));
    page->findChild<QCheckBox*>(u"xTicketOwnOnly"_s)->setChecked(true);
    page->findChild<QPushButton*>(u"printXTicket"_s)->click();
    ASSERT_TRUE(testenv::waitFor([&] { return requests(pool, u"POST"_s).size() == 2 && !page->model()->loading(); }));
    const QJsonArray posts = requests(pool, u"POST"_s);
    EXPECT_TRUE(posts[0][u"body"][u"pos_serial_number"].isNull());
    EXPECT_EQ(posts[1][u"body"][u"pos_serial_number"], "VIRTUALDEVICE");
    EXPECT_EQ(posts[1][u"body"][u"start"], day);
    EXPECT_EQ(posts[1][u"body"][u"end"], day);
    EXPECT_EQ(lastBanner(), i18n(u"general.print_in_progress"_s));

    page->findChild<QPushButton*>(u"pdfXTicket"_s)->click();
    page->findChild<QPushButton*>(u"pdfXTicketSales"_s)->click();
    ASSERT_TRUE(testenv::waitFor([&] { return printed.size() == 2 && !page->model()->loading(); }, 10000));
    for (const QByteArray& bytes : printed)
        EXPECT_TRUE(ui::looksLikePdf(bytes));
    const QJsonArray byPayment = requests(api(u"/statistics/accounting/x/day/payments"_s), u"GET"_s);
    ASSERT_EQ(byPayment.size(), 1);
    EXPECT_EQ(byPayment[0][u"query"][u"pos_serial_number"], "VIRTUALDEVICE");
    const QJsonArray bySale = requests(api(u"/statistics/accounting/x/day/sales"_s), u"GET"_s);
    ASSERT_EQ(bySale.size(), 1);
    EXPECT_FALSE(bySale[0][u"query"].toObject().contains(u"pos_serial_number"_s));

    // A request with no answer leaves the loading state; the client's banner alone says so.
    failNext(u"GET"_s, api(u"/statistics/accounting/x/day/sales"_s), 500);
    page->findChild<QPushButton*>(u"pdfXTicketSales"_s)->click();
    ASSERT_TRUE(
        testenv::waitFor([&] { return requests(api(u"/statistics/accounting/x/day/sales"_s), u"GET"_s).size() == 2; }));
    EXPECT_TRUE(testenv::waitFor([&] { return !page->model()->loading(); }));
    EXPECT_EQ(printed.size(), 2);
}

TEST_F(CashRegisterE2eTest, XTicketOnAnE800ListsThePaymentsThenPrintsOnTheChannel)
{
    configBox().put(u"printerInitType"_s, u"default"_s);
    testenv::setDeviceModel(u"E800"_s);
    TerminalSimulatorOptions options;
    options.model = u"E800"_s;
    auto simulator = std::make_unique<TerminalSimulator>(options);
    simulator->install();
    auto* page = new large::SettingsPaymentLocationXTicket;
    window.setCentralWidget(page);
    page->findChild<QPushButton*>(u"printXTicket"_s)->click();
    ASSERT_TRUE(
        testenv::waitFor([&] { return !simulator->calls(u"printer"_s, u"print_x_ticket"_s).isEmpty(); }, 10000));
    const QJsonArray listing = requests(api(u"/payments/listing"_s), u"GET"_s);
    ASSERT_EQ(listing.size(), 1);
    EXPECT_EQ(listing[0][u"query"][u"status"], "captured");
    EXPECT_EQ(listing[0][u"query"][u"pos_serial_number"], "");
    const QJsonValue payload = simulator->calls(u"printer"_s, u"print_x_ticket"_s).first().arguments;
    EXPECT_EQ(payload[u"deviceModel"], "E800");
    EXPECT_TRUE(payload[u"groupByMode"].isObject());
    EXPECT_TRUE(payload[u"amountByMode"].isObject());
    simulator->uninstall();
}

// The close of day's page.
class CloseDayE2eTest : public CashRegisterE2eTest
{
protected:
    // The confirmation says what the lock does, and nothing else: no figure, no day. Its title, then
    // its three texts one under the other.
    static void expectTheConfirmationsTexts(SuperDialog* confirm)
    {
        const QStringList texts{
            u"La journée n'est pas finie !"_s,
            u"Attention, vous pouvez clôturer la journée de façon anticipée, mais les paiements reçus et saisis "
            u"après la clôture n'apparaitront pas dans le ticket Z."_s,
            u"Attention, une fois validé, l'ensemble des commandes jouées et paiements encaissés sur la journée "
            u"seront vérouillés et inscrits dans votre ticket Z. Le ticket Z ne peut être regénéré (sauf cas "
            u"exceptionnel avec demande officielle non prioritaire)."_s};
        const QString title = u"Clôture de la journée en cours"_s;
        QStringList shown;
        for (const QLabel* label : confirm->findChildren<QLabel*>())
            if (!label->text().isEmpty() && !qobject_cast<QPushButton*>(label->parentWidget()))
                shown.append(label->text());
        EXPECT_EQ(shown.removeAll(title), 1) << shown.join(u" | "_s).toStdString();
        EXPECT_EQ(shown, texts);
        const auto position = [confirm](const QString& text) {
            for (const QLabel* label : confirm->findChildren<QLabel*>())
                if (label->text() == text)
                    return label->mapTo(confirm, QPoint(0, 0)).y();
            return -1;
        };
        for (qsizetype i = 1; i < texts.size(); ++i)
            EXPECT_LT(position(texts[i - 1]), position(texts[i])) << "one under the other";
        ASSERT_TRUE(confirm->closeButton() && confirm->validateButton());
        EXPECT_EQ(confirm->closeButton()->text(), i18n(u"general.cancel"_s));
        EXPECT_EQ(confirm->validateButton()->text(), i18n(u"general.validate"_s));
    }
};

// Another till's payment of the day being closed: past the night's first hours, whose business day is
// the date before while the demo back-end counts a payment on its calendar date. The clock moves before
// the back-end is seeded, so that the server's clock is there too.
class CloseDayBesideAnotherTillE2eTest : public CloseDayE2eTest
{
protected:
    void SetUp() override
    {
        const QDateTime now = appclock::now().toTimeZone(parisZone());
        if (now.time().hour() < 4)
            store.clock().advance(
                std::chrono::milliseconds(now.msecsTo(QDateTime(now.date(), QTime(4, 30), parisZone()))));
        CloseDayE2eTest::SetUp();
    }

    // An order of ten teas for the other till to pay, and the close-of-day page open on the day. Gives
    // the order's id.
    QString teaOrderBesideTheOpenDay(SettingsPaymentLocationCloseDayPage*& page)
    {
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        EXPECT_TRUE(created);
        EXPECT_TRUE(testenv::run(
            addLines({QJsonObject{{u"product"_s, u"prd_tea"_s}, {u"price"_s, u"prc_tea"_s}, {u"quantity"_s, 10}}})));
        page = new SettingsPaymentLocationCloseDayPage;
        window.setCentralWidget(page);
        EXPECT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Open; }, 10000));
        return created ? (*created)[u"order"][u"_id"].toString() : QString();
    }
};

// The app clock on the next 02:30 in Paris, the business day being the date before it. The clock moves
// before the back-end is seeded, so that the server's clock is there too: moved after, the app would
// close a day the server still counts as to come (from 02:30 to 04:00).
class CloseDayAtHalfPastTwoE2eTest : public CloseDayE2eTest
{
protected:
    void SetUp() override
    {
        const QDateTime now = appclock::now().toTimeZone(parisZone());
        QDateTime target(now.date(), QTime(2, 30), parisZone());
        if (target <= now)
            target = target.addDays(1);
        store.clock().advance(std::chrono::milliseconds(now.msecsTo(target)));
        businessDay = target.date().addDays(-1);
        CloseDayE2eTest::SetUp();
    }

    QDate businessDay;
};

TEST_F(CloseDayAtHalfPastTwoE2eTest, BothTheDayAndTheLockNameThePreviousDateThenTheDayIsClosed)
{
    const QString day = businessDay.toString(u"yyyy-MM-dd"_s);
    auto* page = new SettingsPaymentLocationCloseDayPage;
    window.setCentralWidget(page);
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Open; }, 10000));
    const QJsonArray gets = requests(api(u"/pos/lock/day"_s), u"GET"_s);
    ASSERT_EQ(gets.size(), 1);
    EXPECT_EQ(gets[0][u"query"][u"start"], day);
    // The header reads the device's location again.
    EXPECT_EQ(page->model()->amountCents(), centsOf(served(u"psl_main_register"_s)[u"amount"], -1));
    EXPECT_TRUE(page->findChild<DashboardStatsCard*>(u"closeDayTile_cash"_s));

    page->confirmClose();
    auto* confirm = openDialog<SuperDialog>(u"closeDayConfirm"_s);
    ASSERT_TRUE(confirm);
    expectTheConfirmationsTexts(confirm);
    confirm->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Closed; }, 10000));
    const QJsonArray posts = requests(api(u"/pos/lock/day"_s), u"POST"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0][u"body"], QJsonObject({{u"start"_s, day}, {u"end"_s, day}}));
    EXPECT_TRUE(page->findChild<QLabel*>(u"closeDayClosedText"_s));
    EXPECT_EQ(backend().getJson(u"/__test/state"_s)[u"data"][u"cashRegister"][u"zTickets"].toArray().size(), 1);
}

TEST_F(CloseDayE2eTest, EachModeTileIsTheSumOfTheRowsListedInThatMode)
{
    // The seeded payments are on today's Paris date: before 04:00 the business day is still the one
    // before, so the app's clock goes to 04:30.
    const QDateTime now = appclock::now().toTimeZone(parisZone());
    if (now.time().hour() < 4)
        store.clock().advance(std::chrono::milliseconds(now.msecsTo(QDateTime(now.date(), QTime(4, 30), parisZone()))));
    auto* page = new SettingsPaymentLocationCloseDayPage;
    window.setCentralWidget(page);
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Open; }, 10000));
    // The day's payments as the server records them, read apart from the page.
    const QString day = page->model()->day().toString(u"yyyy-MM-dd"_s);
    const std::optional<QJsonValue> answer = testenv::run(baseApi().get(u"/pos/lock/day"_s, {{u"start"_s, day}}));
    ASSERT_TRUE(answer);
    const QJsonArray served = (*answer)[u"payments"].toArray();
    ASSERT_FALSE(served.isEmpty());

    // Each row says the mode and amount of its payment; each tile holds its mode's rows, a refund
    // taken off.
    const QAbstractItemModel* rows = page->findChild<QTableView*>(u"closeDayPaymentsGrid"_s)->model();
    ASSERT_EQ(rows->rowCount(), served.size());
    QHash<QString, qint64> byMode;
    QString paidInCashFirst;
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QJsonObject p = served[r].toObject();
        const QString mode = p[u"mode"_s].toString();
        const qint64 cents = centsOf(p[u"amount"_s], 0);
        SCOPED_TRACE(getInString(p, u"order.reference").toStdString());
        EXPECT_EQ(rows->index(r, close_day::Payments::Mode).data().toString(), getPaymentModeTranslated(mode));
        EXPECT_EQ(rows->index(r, close_day::Payments::Amount).data().toString(), formatCents(cents));
        byMode[mode] += p[u"balance"_s] == u"debit"_s ? -cents : cents;
        if (r == 0)
            paidInCashFirst = rows->index(r, close_day::Payments::Order).data().toString();
    }
    for (const QString& mode : {u"credit-card"_s, u"cash"_s, u"check"_s, u"ancv"_s, u"passculture"_s}) {
        auto* tile = page->findChild<DashboardStatsCard*>(u"closeDayTile_"_s + mode);
        ASSERT_TRUE(tile) << mode.toStdString();
        EXPECT_EQ(tile->value(), formatCents(byMode.value(mode))) << mode.toStdString();
    }
    // The seeded day: C1001 listed first, in cash and counted in the cash tile; the card tile holds the
    // card payments only (which of the seeded orders fall on the day shifts with the hour of the run).
    EXPECT_EQ(paidInCashFirst, u"C1001"_s);
    EXPECT_EQ(rows->index(0, close_day::Payments::Mode).data().toString(), getPaymentModeTranslated(u"cash"_s));
    EXPECT_GT(byMode.value(u"cash"_s), 0);
    EXPECT_GT(byMode.value(u"credit-card"_s), 0);
}

TEST_F(CloseDayE2eTest, WhenTheLocationCannotBeReadAgainTheHeaderKeepsTheStoredOne)
{
    // The stored record says one amount, the server another; the fresh read fails.
    QJsonObject stored = configBox().get(u"paymentStorageLocation"_s).toObject();
    stored.insert(u"amount"_s, 12345);
    configBox().put(u"paymentStorageLocation"_s, stored);
    ASSERT_NE(centsOf(served(u"psl_main_register"_s)[u"amount"], -1), 12345);
    failNext(u"GET"_s, api(u"/pos/payment-storage/location/VIRTUALDEVICE"_s), 500);
    auto* page = new SettingsPaymentLocationCloseDayPage;
    window.setCentralWidget(page);
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Open; }, 10000));
    EXPECT_EQ(requests(api(u"/pos/payment-storage/location/VIRTUALDEVICE"_s), u"GET"_s).size(), 1);
    EXPECT_EQ(page->model()->amountCents(), 12345);
    EXPECT_EQ(page->model()->locationName(), stored[u"name"].toString());
}

// "Clôturer" opens its confirmation at once, on nothing read again: the title, the three texts and the
// two buttons, the same at any hour (this run's here, 02:30's above). Cancelled, nothing is locked.
TEST_F(CloseDayE2eTest, TheConfirmationOpensAtOnceWithItsThreeTextsAndCancelLocksNothing)
{
    auto* page = new SettingsPaymentLocationCloseDayPage;
    window.setCentralWidget(page);
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Open; }, 10000));
    clearJournal();
    page->findChild<QPushButton*>(u"closeDayButton"_s)->click();
    auto* confirm = testenv::openDialog<SuperDialog>(u"closeDayConfirm"_s);
    ASSERT_TRUE(confirm) << "open on the tap, before any answer";
    expectTheConfirmationsTexts(confirm);
    EXPECT_EQ(journal().size(), 0) << "the tap reads nothing";

    confirm->closeButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !testenv::openDialog<SuperDialog>(u"closeDayConfirm"_s); }));
    testenv::processEvents();
    EXPECT_TRUE(requests(api(u"/pos/lock/day"_s), u"POST"_s).isEmpty());
    EXPECT_EQ(page->model()->view(), cash::CloseDayModel::View::Open);
}

// Every payment of the day goes into its Z: one another till took while the confirmation stayed open
// is locked with the day, without a word, and the page then shows the day closed.
TEST_F(CloseDayBesideAnotherTillE2eTest, APaymentTakenWhileTheConfirmationIsOpenIsLockedWithTheDay)
{
    SettingsPaymentLocationCloseDayPage* page = nullptr;
    const QString orderId = teaOrderBesideTheOpenDay(page);
    ASSERT_FALSE(HasFailure());
    const QString day = page->model()->day().toString(u"yyyy-MM-dd"_s);
    const qsizetype count = page->model()->payments().size();
    const qint64 sum = page->model()->sumPayments();
    page->findChild<QPushButton*>(u"closeDayButton"_s)->click();
    auto* confirm = openDialog<SuperDialog>(u"closeDayConfirm"_s);
    ASSERT_TRUE(confirm);

    // Another till takes 7.00 in cash while the confirmation is open; then "Valider".
    const OtherTill other(backend());
    ASSERT_FALSE(other.token().isEmpty());
    ASSERT_FALSE(other.pay(orderId, 700).isEmpty());
    clearJournal();
    ui.banners.clear();
    confirm->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Closed; }, 10000));

    // The lock first, then the day read again, which the server now says closed.
    const QJsonArray asked = journal();
    ASSERT_EQ(asked.size(), 2) << QJsonDocument(asked).toJson().toStdString();
    EXPECT_EQ(asked[0][u"method"], u"POST"_s);
    EXPECT_EQ(asked[0][u"path"], api(u"/pos/lock/day"_s));
    EXPECT_EQ(asked[0][u"body"], QJsonObject({{u"start"_s, day}, {u"end"_s, day}}));
    EXPECT_EQ(asked[1][u"method"], u"GET"_s);
    EXPECT_EQ(asked[1][u"path"], api(u"/pos/lock/day"_s));
    EXPECT_TRUE(ui.banners.isEmpty());
    EXPECT_FALSE(testenv::openDialog<SuperDialog>(u"closeDayConfirm"_s));
    const QJsonArray z = backend().getJson(u"/__test/state"_s)[u"data"][u"cashRegister"][u"zTickets"].toArray();
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0][u"payments"].toInteger(), count + 1);
    EXPECT_EQ(z[0][u"sumPayments"].toInteger(), sum + 700);
}

// A day another till closed after the page was read: the confirmation opens as ever, the lock is
// refused in the server's words after "general.error_occurred", and the page then shows the day closed.
TEST_F(CloseDayE2eTest, ADayClosedMeanwhileIsRefusedWithTheServersWordsThenShownClosed)
{
    auto* page = new SettingsPaymentLocationCloseDayPage;
    window.setCentralWidget(page);
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Open; }, 10000));
    const OtherTill other(backend());
    const QString day = page->model()->day().toString(u"yyyy-MM-dd"_s);
    ASSERT_EQ(other.request("POST", api(u"/pos/lock/day"_s), {{u"start"_s, day}, {u"end"_s, day}})[u"success"_s],
              QJsonValue(true));
    page->findChild<QPushButton*>(u"closeDayButton"_s)->click();
    auto* confirm = openDialog<SuperDialog>(u"closeDayConfirm"_s);
    ASSERT_TRUE(confirm);
    ui.banners.clear();
    confirm->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Closed; }, 10000));
    const QJsonArray posts = requests(api(u"/pos/lock/day"_s), u"POST"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[1][u"body"], QJsonObject({{u"start"_s, day}, {u"end"_s, day}}));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, i18n(u"general.error_occurred"_s) + u" La journée est déjà clôturée"_s);
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
    EXPECT_EQ(backend().getJson(u"/__test/state"_s)[u"data"][u"cashRegister"][u"zTickets"].toArray().size(), 1);
}

TEST_F(CloseDayE2eTest, NoAnswerIsAnErrorWithRetryNotAClosedDay)
{
    failNext(u"GET"_s, api(u"/pos/lock/day"_s), 500);
    auto* page = new SettingsPaymentLocationCloseDayPage;
    window.setCentralWidget(page);
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Failed; }, 10000));
    EXPECT_FALSE(page->findChild<QLabel*>(u"closeDayClosedText"_s));
    page->findChild<QPushButton*>(u"closeDayRetry"_s)->click();
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() == cash::CloseDayModel::View::Open; }, 10000));
}

TEST_F(CloseDayE2eTest, ACashiersTokenIsRefused)
{
    ASSERT_FALSE(logInAs(u"lea"_s, u"345678"_s).isEmpty());
    auto* page = new SettingsPaymentLocationCloseDayPage;
    window.setCentralWidget(page);
    ASSERT_TRUE(testenv::waitFor([&] { return !requests(api(u"/pos/lock/day"_s), u"GET"_s).isEmpty(); }, 10000));
    ASSERT_TRUE(testenv::waitFor([&] { return page->model()->view() != cash::CloseDayModel::View::Loading; }, 10000));
    EXPECT_EQ(page->model()->view(), cash::CloseDayModel::View::Failed) << "a 403 is no answer, not a closed day";
    const QJsonArray gets = requests(api(u"/pos/lock/day"_s), u"GET"_s);
    EXPECT_EQ(gets.size(), 1);
}

} // namespace
