// Pictures of the booked-event dialog over the demo back-end's seeded booking: the large detail, the
// phone detail collapsed and with its participants open, the failure state and the documents while one
// prints, written to docs/ when POS_WRITE_SCREENSHOTS=1.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/store/box.h"
#include "core/store/hive_helper.h"
#include "ui/booking_detail/booking_slot_data.h"
#include "ui/booking_detail/event_booked_dialog.h"
#include "ui/booking_detail/event_booked_dialog_controller.h"
#include "ui/common/pdf_print.h"

#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class BookingDetailScreenshot : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({u"rooms"_s, u"customerCategories"_s, u"attributes"_s, u"attributeValues"_s, u"tags"_s});
        templatesBox().put(
            u"list"_s, QJsonArray{QJsonObject{{"_id", "tpl_booking_confirm"}, {"name", "Confirmation de réservation"}},
                                  QJsonObject{{"_id", "tpl_booking_reminder"}, {"name", "Rappel de réservation"}}});
        configBox().put(
            u"members"_s,
            QJsonArray{QJsonObject{{"_id", "acc_lea"},
                                   {"color", "rgb(22, 163, 74)"},
                                   {"user", QJsonObject{{"name", QJsonObject{{"full", "Léa Petit"}}}}}},
                       QJsonObject{{"_id", "acc_claire"},
                                   {"color", "rgb(225, 29, 72)"},
                                   {"user", QJsonObject{{"name", QJsonObject{{"full", "Claire Martin"}}}}}}});
        configBox().put(u"posBookingNfcTagEnabled"_s, true);
        for (const QJsonValue& b : backend().getJson(u"/__test/state"_s)[u"orders"][u"bookings"].toArray())
            if (b[u"terminal_code"].toString() == u"T-4821")
                event = QJsonObject{{"booking", b}, {"startTime", b[u"start"]}};
        ASSERT_FALSE(event.isEmpty());
    }

    void device(const char* sn, const char* model)
    {
        configBox().put(u"SN"_s, QString::fromLatin1(sn));
        testenv::setDeviceModel(QString::fromLatin1(model));
    }

    static bool loaded(QWidget* dialog)
    {
        auto* detail = dialog->findChild<DialogBookingSlotDataBase*>();
        return detail && detail->model()->status() == BookingDetailModel::Status::Loaded && !detail->model()->busy();
    }

    kit_test::ThemeApplied themed;
    RecordingUiServices ui;
    QJsonObject event;
};

} // namespace

TEST_F(BookingDetailScreenshot, LargeDetailAndDocumentsPrinting)
{
    device("1850012346", "E800");
    kit_test::MainWindow window;
    window.window.resize(grab::kLarge);
    QTest::qWait(20);
    QCoro::Task<void> shown = EventBookedDialogController::render(event);
    auto* dialog = openDialog<EventBookedDialogBase>(u"eventBookedDialog"_s);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(testenv::waitFor([&] { return loaded(dialog); }));
    QTest::qWait(100);
    const QImage image = grab::composeWindow(&window.window, {dialog});
    EXPECT_FALSE(image.isNull());
    grab::save(image, u"booking_detail_large"_s);

    ui::setPdfPrintSeam([](const QByteArray&, const QString&) { return ui::PdfPrint::Printed; });
    latency(2000ms);
    QPushButton* print = dialog->findChildren<QPushButton*>(u"printTemplateButton"_s).value(0);
    ASSERT_TRUE(print);
    print->click();
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->findChildren<QWidget*>(u"templateLoader"_s).size() == 2; }));
    QTest::qWait(50);
    grab::save(grab::composeWindow(&window.window, {dialog}), u"booking_detail_documents_printing"_s);
    latency(0ms);
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->findChildren<QWidget*>(u"templateLoader"_s).isEmpty(); }, 10000));
    dialog->reject();
    QCoro::waitFor(shown);
}

TEST_F(BookingDetailScreenshot, LargeDetailInFrench)
{
    // The French texts are the longest the demo shows: titles, figures and buttons stay whole.
    const kit_test::LanguageApplied french(u"fr"_s);
    device("1850012346", "E800");
    kit_test::MainWindow window;
    window.window.resize(grab::kLarge);
    QTest::qWait(20);
    QCoro::Task<void> shown = EventBookedDialogController::render(event);
    auto* dialog = openDialog<EventBookedDialogBase>(u"eventBookedDialog"_s);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(testenv::waitFor([&] { return loaded(dialog); }));
    QTest::qWait(100);
    grab::save(grab::composeWindow(&window.window, {dialog}), u"booking_detail_large_fr"_s);
    dialog->reject();
    QCoro::waitFor(shown);
}

TEST_F(BookingDetailScreenshot, PhoneDetailCollapsedAndParticipantsOpen)
{
    device("1850012345", "A920");
    kit_test::MainWindow window;
    window.window.resize(grab::kTallPhone);
    QTest::qWait(20);
    QCoro::Task<void> shown = EventBookedDialogController::render(event);
    auto* dialog = openDialog<EventBookedDialogBase>(u"eventBookedDialog"_s);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(testenv::waitFor([&] { return loaded(dialog); }));
    QTest::qWait(100);
    grab::save(grab::composeWindow(&window.window, {dialog}), u"booking_detail_phone"_s);

    auto* detail = dialog->findChild<phone::DialogBookingSlotData*>();
    ASSERT_TRUE(detail);
    detail->toggle(0);
    // Drawn once the panel has opened.
    const QWidget* participants = detail->findChildren<QWidget*>(u"panelBody"_s).value(0);
    ASSERT_TRUE(participants);
    const auto* expansion = participants->findChild<QPropertyAnimation*>(u"panelExpansion"_s);
    ASSERT_TRUE(expansion);
    ASSERT_TRUE(testenv::waitFor([&] { return loaded(dialog) && expansion->state() == QAbstractAnimation::Stopped; }));
    QTest::qWait(100);
    grab::save(grab::composeWindow(&window.window, {dialog}), u"booking_detail_phone_participants"_s);
    dialog->reject();
    QCoro::waitFor(shown);
}

TEST_F(BookingDetailScreenshot, FailureState)
{
    device("1850012346", "E800");
    kit_test::MainWindow window;
    window.window.resize(grab::kLarge);
    QTest::qWait(20);
    failNext(u"GET"_s, api(u"/bookings/"_s + event[u"booking"][u"_id"].toString()), 500);
    QCoro::Task<void> shown = EventBookedDialogController::render(event);
    auto* dialog = openDialog<EventBookedDialogBase>(u"eventBookedDialog"_s);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->findChild<QWidget*>(u"detailFailure"_s) != nullptr; }));
    QTest::qWait(100);
    grab::save(grab::composeWindow(&window.window, {dialog}), u"booking_detail_failure"_s);
    dialog->reject();
    QCoro::waitFor(shown);
}
