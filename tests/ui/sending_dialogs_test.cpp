// The dialogs that send the order on, offscreen at phone and large sizes: each opens inside the
// window with its parts; the payment link's amount check keeps the dialog open; the hand-over list
// ticks whole rows in tick order; the ship date's boxes, pickers and answer.
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "ui/common/dialog_host.h"
#include "ui/common/theme.h"
#include "ui/common/time_picker.h"
#include "ui/sending/device_dialogs.h"
#include "ui/sending/link_dialogs.h"
#include "ui/sending/notify_dialog.h"
#include "ui/sending/qrcode_dialog.h"
#include "ui/sending/ship_product_dialog.h"

#include <QCalendarWidget>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using namespace kit_test;

const QJsonArray kTills{QJsonObject{{"_id", "d1"}, {"name", "Bar"}, {"reference", "A920SERIAL01"}},
                        QJsonObject{{"_id", "d2"}, {"name", "Accueil"}, {"reference", "E800SERIAL01"}},
                        QJsonObject{{"_id", "d3"}, {"name", "Terrasse"}, {"reference", "TABLET01"}}};

void clickRow(QListView* list, int row)
{
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

class SendingDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orderBox().put(
            "order", QJsonObject{{"_id", "ord_42"},
                                 {"uuid", "u-42"},
                                 {"customer", QJsonObject{{"user", QJsonObject{{"email", "alice@example.invalid"}}}}}});
        paymentBox().put("leftToPay", 2000);
    }

    TempStore store;
    const ThemeApplied themed;
    RecordingUiServices ui;
};

} // namespace

TEST_F(SendingDialogsTest, EachDialogOpensInsideThePhoneAndTheLargeWindow)
{
    using Open = std::function<QCoro::Task<void>()>;
    const struct
    {
        const char* name;
        Open open;
        std::function<void(QDialog*)> check;
    } cases[] = {
        {"dialogSendCart", [] { return DialogSendCart::present(); },
         [](QDialog* d) {
             auto* dialog = static_cast<DialogSendCart*>(d);
             EXPECT_EQ(dialog->emailField()->text(), u"alice@example.invalid"_s);
             EXPECT_EQ(dialog->minutesField()->text(), u"15"_s);
             EXPECT_EQ(dialog->validateButton()->text(), i18n(u"general.send"_s));
         }},
        {"dialogSendPayment", [] { return DialogSendPayment::present(); },
         [](QDialog* d) {
             auto* dialog = static_cast<DialogSendPayment*>(d);
             EXPECT_EQ(dialog->amountField()->text(), u"20.0"_s);
             EXPECT_EQ(dialog->minutesField()->text(), u"30"_s);
             EXPECT_FALSE(dialog->amountError()->isVisible());
         }},
        {"dialogSendToDevice", [] { return DialogSendToDevice::present(kTills, orderBox().get("order").toObject()); },
         [](QDialog* d) { EXPECT_EQ(static_cast<DialogSendToDevice*>(d)->list()->model()->rowCount(), 3); }},
        {"dialogPrintToDevice", [] { return DialogPrintToDevice::present(orderBox().get("order").toObject()); },
         [](QDialog* d) {
             auto* dialog = static_cast<DialogPrintToDevice*>(d);
             EXPECT_EQ(dialog->validateButton(), nullptr);
             EXPECT_TRUE(dialog->sendButton()->isVisible());
             EXPECT_TRUE(dialog->sendAndQuitButton()->isVisible());
             EXPECT_EQ(dialog->sendButton()->height(), 150);
         }},
        {"dialogQrcode", [] { return DialogQrcode::present(u"order:ord_42"_s, 200, true); },
         [](QDialog* d) {
             auto* dialog = static_cast<DialogQrcode*>(d);
             EXPECT_EQ(dialog->code().size(), QSize(200, 200));
             EXPECT_TRUE(dialog->castButton()->isVisible());
         }},
        {"dialogShipProduct", []() -> QCoro::Task<void> { co_await DialogShipProduct::ask(); },
         [](QDialog* d) {
             auto* dialog = static_cast<DialogShipProduct*>(d);
             EXPECT_FALSE(dialog->dateBox()->text().isEmpty());
             EXPECT_EQ(dialog->closeButton()->text(), i18n(u"general.cancel"_s));
         }},
        {"dialogNotify", [] { return DialogNotify::present(); },
         [](QDialog* d) {
             QStringList texts;
             for (const QLabel* label : d->findChildren<QLabel*>())
                 texts << label->text();
             EXPECT_TRUE(texts.contains(i18n(u"order.notify_booking"_s)));
             EXPECT_TRUE(texts.contains(u"..."_s));
         }},
    };
    for (const QSize& size : {grab::kPhone, grab::kLarge}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (size == grab::kPhone ? " phone" : " large"));
            MainWindow main;
            main.window.resize(size);
            QTest::qWait(20);
            QCoro::Task<void> shown = c.open();
            QDialog* dialog = openDialog(QString::fromLatin1(c.name));
            ASSERT_NE(dialog, nullptr);
            QTest::qWait(20);
            // Whole inside the window: nothing cut off on a narrow screen.
            const QRect inWindow(dialog->mapTo(&main.window, QPoint(0, 0)), dialog->size());
            EXPECT_TRUE(QRect(QPoint(0, 0), main.window.size()).contains(inWindow))
                << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << "x" << inWindow.height();
            c.check(dialog);
            dialog->reject();
            QCoro::waitFor(shown);
        }
    }
}

TEST_F(SendingDialogsTest, AnAmountThatCannotGoKeepsTheDialogOpenWithTheReason)
{
    const struct
    {
        const char* typed;
        const char* shown; // the field after the tap
        const char* error;
    } cases[] = {
        {"25", "25", "sending.amount_above_left"},
        {"0", "0", "sending.amount_zero"},
        {"douze", "douze", "sending.amount_invalid"},
        {"1,234", "1.234", "sending.amount_invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QCoro::Task<void> shown = DialogSendPayment::present();
        const QPointer<DialogSendPayment> dialog = openDialog<DialogSendPayment>(u"dialogSendPayment"_s);
        ASSERT_NE(dialog, nullptr);
        dialog->amountField()->setText(QString::fromUtf8(c.typed));
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        testenv::processEvents();
        ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog closed and sent the amount";
        EXPECT_TRUE(dialog->amountError()->isVisible());
        EXPECT_EQ(dialog->amountError()->text(), i18n(QString::fromLatin1(c.error)));
        EXPECT_EQ(dialog->amountField()->text(), QString::fromUtf8(c.shown));
        // Typing again takes the reason away.
        QTest::keyClick(dialog->amountField(), Qt::Key_1);
        EXPECT_FALSE(dialog->amountError()->isVisible());
        dialog->reject();
        QCoro::waitFor(shown);
    }
    EXPECT_TRUE(ui.banners.isEmpty());
}

TEST_F(SendingDialogsTest, NothingLeftToPayPrefillsZero)
{
    for (const qint64 left : {qint64(0), qint64(-500)}) {
        paymentBox().put("leftToPay", left);
        DialogSendPayment dialog;
        EXPECT_EQ(dialog.amountField()->text(), u"0"_s) << left;
    }
    orderBox().put("order", QJsonObject{{"_id", "ord_43"}});
    DialogSendCart cart;
    EXPECT_EQ(cart.emailField()->text(), QString());
    EXPECT_EQ(cart.minutesField()->text(), u"15"_s);
}

TEST_F(SendingDialogsTest, RowsTickInTheOrderTheyAreTapped)
{
    QCoro::Task<void> shown = DialogSendToDevice::present(kTills, orderBox().get("order").toObject());
    auto* dialog = openDialog<DialogSendToDevice>(u"dialogSendToDevice"_s);
    ASSERT_NE(dialog, nullptr);
    QListView* list = dialog->list();
    // Tap A, B, A again (off), A once more: B then A.
    for (const int row : {0, 1, 0, 0})
        clickRow(list, row);
    EXPECT_EQ(dialog->tills()->ticks().order(), QStringList({u"E800SERIAL01"_s, u"A920SERIAL01"_s}));
    const QAbstractItemModel* model = list->model();
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model->index(2, 0).data(Qt::DisplayRole).toString(), u"Terrasse"_s);
    dialog->reject();
    QCoro::waitFor(shown);
}

TEST_F(SendingDialogsTest, ShipDateBoxesPickersAndAnswer)
{
    const QDateTime opened(QDate(2024, 3, 7), QTime(9, 41, 27));
    auto* dialog = new DialogShipProduct(opened, hostWindow());
    const auto read = [dialog] { return dialog->choice().text(); };
    QCoro::Task<std::optional<QString>> answer = ui::ask(dialog, read);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->dateBox()->text(),
              formatSkeleton(QDateTime(QDate(2024, 3, 7), QTime(9, 41), parisZone()), u"MMMMEEEEd"));
    EXPECT_EQ(dialog->timeBox()->text(),
              formatSkeleton(QDateTime(QDate(2024, 3, 7), QTime(9, 41), parisZone()), u"jm"));

    // The date picker: 2022-01-01 to 2026-01-01, today marked, the chosen day selected.
    QTest::mouseClick(dialog->dateBox(), Qt::LeftButton);
    QDialog* dayPicker = openDialog(u"dialogPickDay"_s);
    ASSERT_NE(dayPicker, nullptr);
    auto* calendar = dayPicker->findChild<QCalendarWidget*>(u"dayPicker"_s);
    EXPECT_EQ(calendar->minimumDate(), QDate(2022, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 1, 1));
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 7));
    EXPECT_TRUE(calendar->dateTextFormat(QDate(2024, 3, 7)).fontUnderline());
    calendar->setSelectedDate(QDate(2024, 3, 12));
    dayPicker->accept();
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->choice().date() == QDate(2024, 3, 12); }));

    // The time picker opens at the opening time, the second time too.
    for (const QTime picked : {QTime(14, 5), QTime(18, 30)}) {
        QTest::mouseClick(dialog->timeBox(), Qt::LeftButton);
        QDialog* timePicker = openDialog(u"dialogPickTime"_s);
        ASSERT_NE(timePicker, nullptr);
        auto* edit = timePicker->findChild<QTimeEdit*>(u"timePicker"_s);
        EXPECT_EQ(edit->time(), QTime(9, 41, 27));
        edit->setTime(picked);
        timePicker->accept();
        ASSERT_TRUE(testenv::waitFor([&] { return dialog->choice().time() == picked; }));
    }
    // A dismissed picker changes nothing.
    QTest::mouseClick(dialog->timeBox(), Qt::LeftButton);
    QDialog* dismissed = openDialog(u"dialogPickTime"_s);
    ASSERT_NE(dismissed, nullptr);
    dismissed->reject();
    testenv::processEvents();
    EXPECT_EQ(dialog->choice().time(), QTime(18, 30));
    EXPECT_EQ(dialog->timeBox()->text(),
              formatSkeleton(QDateTime(QDate(2024, 3, 12), QTime(18, 30), parisZone()), u"jm"));

    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    EXPECT_EQ(testenv::run(std::move(answer)), std::optional<QString>(u"2024-03-12 18:30:00.000"_s));
}

TEST_F(SendingDialogsTest, CancelledShipDateGivesNothing)
{
    QCoro::Task<std::optional<QString>> answer = DialogShipProduct::ask();
    auto* dialog = openDialog<DialogShipProduct>(u"dialogShipProduct"_s);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    EXPECT_EQ(testenv::run(std::move(answer)), std::nullopt);
}

TEST_F(SendingDialogsTest, TimePickerArrowsStepHoursAndMinutesRoundMidnight)
{
    const struct
    {
        QTime initial;
        const char* button;
        QTime expected;
    } cases[] = {
        {QTime(14, 5), "timePickerHourUp", QTime(15, 5)},
        {QTime(14, 5), "timePickerMinuteDown", QTime(14, 4)},
        {QTime(23, 59), "timePickerMinuteUp", QTime(0, 0)},
        {QTime(0, 30), "timePickerHourDown", QTime(23, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QCoro::Task<std::optional<QTime>> picking = ui::pickTime(c.initial);
        QDialog* picker = openDialog(u"dialogPickTime"_s);
        ASSERT_NE(picker, nullptr);
        QTest::mouseClick(picker->findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
        picker->accept();
        EXPECT_EQ(testenv::run(std::move(picking)), std::optional<QTime>(c.expected));
    }
}
