// The booked-event dialog on the real widgets against the demo back-end's seeded booking (six places in
// two teams, its order with icon lines, comments and a linked order): the three requests of a load in
// order without touching the current order, the seeded values, the large dialog's sub-views, the
// phone's panels and reloads, the close actions and their event, the order header, the failure state
// and the documents.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/box.h"
#include "core/store/hive_helper.h"
#include "domain/booking_detail/booked_dialog_modes.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"
#include "ui/booking_detail/booking_detail_blocks.h"
#include "ui/booking_detail/booking_slot_data.h"
#include "ui/booking_detail/event_booked_dialog.h"
#include "ui/booking_detail/event_booked_dialog_controller.h"
#include "ui/booking_detail/header_blocks.h"
#include "ui/booking_work/booking_pictures.h"
#include "ui/common/banner_host.h"
#include "ui/common/pdf_print.h"
#include "ui/shell/main_window.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct Device
{
    const char* name;
    const char* sn;
    const char* model;
    QSize size;
    bool large;
};
const Device kE800{"E800", "1850012346", "E800", {1280, 800}, true};
const Device kDesktop{"desktop", "VIRTUALDEVICE", "WINDOWS", {1280, 720}, true};
const Device kA920{"A920", "1850012345", "A920", {720, 1280}, false};

class BookingDetailE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({u"rooms"_s, u"customerCategories"_s, u"attributes"_s, u"attributeValues"_s, u"tags"_s});
        templatesBox().put(u"list"_s, QJsonArray{QJsonObject{{"_id", "tpl_booking_confirm"}, {"name", "Confirmation"}},
                                                 QJsonObject{{"_id", "tpl_booking_reminder"}, {"name", "Rappel"}}});
        configBox().put(
            u"members"_s,
            QJsonArray{QJsonObject{{"_id", "acc_lea"},
                                   {"color", "rgb(22, 163, 74)"},
                                   {"user", QJsonObject{{"name", QJsonObject{{"full", "Léa Petit"}}}}}},
                       QJsonObject{{"_id", "acc_claire"},
                                   {"color", "#e11d48"},
                                   {"user", QJsonObject{{"name", QJsonObject{{"full", "Claire Martin"}}}}}}});
        for (const QJsonValue& b : backend().getJson(u"/__test/state"_s)[u"orders"][u"bookings"].toArray())
            if (b[u"terminal_code"].toString() == u"T-4821")
                booking = b.toObject();
        ASSERT_FALSE(booking.isEmpty()) << "seeded booking";
        bookingId = booking[u"_id"].toString();
        orderId = booking[u"order"].toString();
        event = QJsonObject{{"booking", booking}, {"startTime", booking[u"start"]}};
        window = std::make_unique<MainWindow>();
        clearJournal();
    }

    void TearDown() override
    {
        window.reset();
        testenv::processEvents();
        LoggedInBackendFixture::TearDown();
    }

    void use(const Device& device)
    {
        configBox().put(u"SN"_s, QString::fromLatin1(device.sn));
        testenv::setDeviceModel(QString::fromLatin1(device.model));
        window->resize(device.size);
        window->show();
    }

    // Opens the dialog through the controller and waits until its detail shows loaded data.
    EventBookedDialogBase* open()
    {
        rendered = std::make_unique<QCoro::Task<void>>(EventBookedDialogController::render(event));
        auto* dialog = openDialog<EventBookedDialogBase>(u"eventBookedDialog"_s);
        if (dialog)
            waitLoaded(dialog);
        return dialog;
    }

    static DialogBookingSlotDataBase* detail(QWidget* dialog)
    {
        return dialog ? dialog->findChild<DialogBookingSlotDataBase*>() : nullptr;
    }

    static bool waitLoaded(QWidget* dialog, int versions = 1)
    {
        return testenv::waitFor([&] {
            DialogBookingSlotDataBase* d = detail(dialog);
            return d && d->model()->status() == BookingDetailModel::Status::Loaded && !d->model()->busy()
                   && d->model()->dataVersion() >= versions;
        });
    }

    template <typename T = QWidget>
    static T* child(QWidget* in, const QString& name)
    {
        return in ? in->findChild<T*>(name) : nullptr;
    }

    // A label's text, or the text a painted cell shows under that name.
    static QString text(QWidget* in, const QString& name)
    {
        if (auto* label = child<QLabel>(in, name))
            return label->text();
        const booking_blocks::TextCell* cell = in ? booking_blocks::TextCell::holding(in, name) : nullptr;
        return cell ? cell->text(name) : u"<none>"_s;
    }

    QStringList loadRequests() { return paths(journal(), true); }

    QStringList expectedLoad() const
    {
        return {u"GET "_s + api(u"/bookings/"_s + bookingId),
                u"GET "_s + api(u"/pos/orders/"_s + orderId + u"/fetch"_s),
                u"POST "_s + api(u"/comments/listing/order/"_s + orderId)};
    }

    QJsonObject booking;
    QString bookingId;
    QString orderId;
    QJsonObject event;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QCoro::Task<void>> rendered;
};

class BookingDetailDevices : public BookingDetailE2eTest, public ::testing::WithParamInterface<Device>
{};

} // namespace

TEST_P(BookingDetailDevices, OpensWithThreeRequestsInOrderLeavingTheOrderBoxAndShowsTheSeededBooking)
{
    const Device& device = GetParam();
    use(device);
    orderBox().put(u"id"_s, u"ord_shown_before"_s);
    EventBookedDialogBase* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(device.large, dynamic_cast<large::EventBookedDialog*>(dialog) != nullptr) << device.name;
    EXPECT_EQ(loadRequests(), expectedLoad()) << device.name;
    const QJsonValue commentsBody = requests(api(u"/comments/listing/order/"_s + orderId))[0][u"body"];
    EXPECT_TRUE(commentsBody.isObject() && commentsBody.toObject().isEmpty()) << "an empty JSON object";
    EXPECT_EQ(orderBox().get(u"id"_s).toString(), u"ord_shown_before"_s) << "the current order is untouched";

    EXPECT_EQ(text(dialog, u"headerRoom"_s), u"Le Trésor des Pirates"_s);
    EXPECT_EQ(text(dialog, u"reservistName"_s), u"Inès Garnier"_s);
    EXPECT_EQ(child(dialog, u"reservistPhone"_s), nullptr) << "no phone line for a customer without one";
    EXPECT_EQ(text(dialog, u"sessionTimeValue"_s), u"62:5"_s);
    EXPECT_EQ(text(dialog, u"sessionRatingValue"_s), u"100%"_s);
    auto* participants = child<QListView>(dialog, u"participantsList"_s);
    ASSERT_TRUE(participants);
    EXPECT_EQ(participants->model()->rowCount(), 6);
    EXPECT_TRUE(text(dialog, u"bookingObservations"_s).startsWith(u"Groupe & animateur"_s))
        << text(dialog, u"bookingObservations"_s).toStdString();
    EXPECT_EQ(dialog->findChildren<QWidget*>(u"alertRow"_s).size(), 4) << "skull, burger ×3, drinks ×4, cake";
    auto* comments = child<QListView>(dialog, u"commentList"_s);
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->model()->rowCount(), 2);
    auto* payment = child<BookedDialogThirdHeaderBlock>(dialog, u"thirdHeaderBlock"_s);
    ASSERT_TRUE(payment);
    EXPECT_TRUE(payment->owing());
    if (device.large) {
        EXPECT_EQ(dialog->findChildren<QWidget*>(u"counterCell"_s).size(), 2) << "adults and children";
        EXPECT_EQ(dialog->findChildren<QWidget*>(u"gmAvatar"_s).size(), 2) << "the non-member shows nothing";
        ASSERT_TRUE(child(dialog, u"linkedOrdersButton"_s));
        EXPECT_TRUE(child(dialog, u"linkedOrdersButton"_s)->property("owing").toBool());
        EXPECT_TRUE(child(dialog, u"editTeamsButton"_s)) << "two teams";
        EXPECT_EQ(child(dialog, u"nfcTagButton"_s), nullptr) << "the setting is off";
        EXPECT_EQ(dialog->findChildren<QWidget*>(u"templateRow"_s).size(), 2);
    } else {
        EXPECT_EQ(child(dialog, u"secondHeaderBlock"_s), nullptr);
        EXPECT_EQ(child(dialog, u"bookingTemplates"_s), nullptr);
    }
    dialog->reject();
    testenv::run(std::move(*rendered));
}

INSTANTIATE_TEST_SUITE_P(Devices, BookingDetailDevices, ::testing::Values(kE800, kDesktop, kA920),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BookingDetailE2eTest, ASubViewAndBackLoadsTheBookingAgainAndTheNfcSubViewGetsTheLoadedBooking)
{
    use(kE800);
    auto* dialog = dynamic_cast<large::EventBookedDialog*>(open());
    ASSERT_TRUE(dialog);
    clearJournal();
    QTest::mouseClick(child<QPushButton>(dialog, u"editSessionButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return child(dialog, u"sessionForm"_s) != nullptr; }));
    EXPECT_EQ(dialog->modes()->content(), BookedDialogModes::Content::SessionForm);
    EXPECT_TRUE(testenv::waitFor([&] { return detail(dialog) == nullptr; }))
        << "leaving the slot mode discards the detail";
    // The sub-view's own picture download is over before the journal is cleared.
    ASSERT_TRUE(testenv::waitFor([&] {
        auto* pictures = child<DialogBookingAttachmentData>(dialog, u"attachmentsSubView"_s);
        return pictures && pictures->picture() != DialogBookingAttachmentData::Picture::Loading;
    }));
    clearJournal();
    QTest::mouseClick(child<QPushButton>(dialog, u"subViewBackButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitLoaded(dialog));
    EXPECT_EQ(loadRequests(), expectedLoad()) << "a new detail loads again";

    // The teams pencil hands over the booking and teams the detail loaded, not the opening map's.
    QTest::mouseClick(child<QPushButton>(dialog, u"editTeamsButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return child(dialog, u"teamsSubView"_s) != nullptr; }));
    EXPECT_EQ(dialog->modes()->bookingData()[u"terminal_code"].toString(), u"T-4821"_s);
    EXPECT_EQ(dialog->modes()->subBookings().size(), 2);
    EXPECT_TRUE(dialog->modes()->bookingData().contains(u"is_nfc_ready"_s)) << "the server's answer";
    EXPECT_FALSE(booking.contains(u"is_nfc_ready"_s)) << "not the planning's record";
    dialog->reject();
    testenv::run(std::move(*rendered));
}

TEST_F(BookingDetailE2eTest, CloseFiresTheEventOnceEscapeFiresNothing)
{
    use(kDesktop);
    int closes = 0;
    QObject context;
    eventBus().subscribe<PlanningDialogBookingClose>(&context, [&](const PlanningDialogBookingClose&) { ++closes; });

    EventBookedDialogBase* dialog = open();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(child<QPushButton>(dialog, u"detailCloseButton"_s), Qt::LeftButton);
    testenv::run(std::move(*rendered));
    testenv::processEvents();
    EXPECT_EQ(closes, 1);

    QPointer<EventBookedDialogBase> again = open();
    ASSERT_TRUE(again);
    QTest::keyClick(again, Qt::Key_Escape);
    testenv::run(std::move(*rendered));
    testenv::processEvents();
    EXPECT_EQ(closes, 1) << "Escape closes without the event";
}

TEST_F(BookingDetailE2eTest, OrderHeaderOpensTheOrderAndStaysAfterAFailedFetch)
{
    use(kDesktop);
    QPointer<EventBookedDialogBase> dialog = open();
    ASSERT_TRUE(dialog);
    failNext(u"GET"_s, api(u"/pos/orders/"_s + orderId + u"/fetch"_s), 500);
    QTest::mouseClick(child<QAbstractButton>(dialog, u"thirdHeaderBlock"_s), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return requests(api(u"/pos/orders/"_s + orderId + u"/fetch"_s)).size() == 2; }));
    testenv::processEvents();
    QTest::qWait(100);
    EXPECT_TRUE(dialog && dialog->isVisible()) << "a failed fetch leaves the detail open";
    EXPECT_NE(window->currentRoute(), routes::order);
    EXPECT_TRUE(orderBox().get(u"id"_s).toString().isEmpty());

    QTest::mouseClick(child<QAbstractButton>(dialog, u"thirdHeaderBlock"_s), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return window->currentRoute() == routes::order; }, 10000));
    EXPECT_EQ(orderBox().get(u"id"_s).toString(), orderId);
    EXPECT_TRUE(testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }));
    testenv::run(std::move(*rendered));
}

TEST_F(BookingDetailE2eTest, AFailedFirstLoadShowsTheFailureStateAndRetryLoads)
{
    use(kE800);
    failNext(u"GET"_s, api(u"/bookings/"_s + bookingId), 500);
    rendered = std::make_unique<QCoro::Task<void>>(EventBookedDialogController::render(event));
    auto* dialog = openDialog<EventBookedDialogBase>(u"eventBookedDialog"_s);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(testenv::waitFor([&] { return child(dialog, u"detailFailure"_s) != nullptr; }));
    EXPECT_EQ(child(dialog, u"detailLoader"_s), nullptr) << "no spinner left for ever";
    EXPECT_TRUE(child(dialog, u"detailCloseButton"_s)) << "the failure state can be closed";
    EXPECT_EQ(requests(api(u"/pos/orders/"_s + orderId + u"/fetch"_s)).size(), 0);
    QTest::mouseClick(child<QPushButton>(dialog, u"detailRetryButton"_s), Qt::LeftButton);
    ASSERT_TRUE(waitLoaded(dialog));
    EXPECT_EQ(text(dialog, u"headerRoom"_s), u"Le Trésor des Pirates"_s);

    // A later load that fails keeps the data shown.
    auto* large = dynamic_cast<large::EventBookedDialog*>(dialog);
    ASSERT_TRUE(large);
    failNext(u"GET"_s, api(u"/bookings/"_s + bookingId), 500);
    detail(dialog)->model()->load();
    ASSERT_TRUE(testenv::waitFor([&] { return !detail(dialog)->model()->busy(); }));
    EXPECT_EQ(detail(dialog)->model()->status(), BookingDetailModel::Status::Loaded);
    EXPECT_EQ(text(dialog, u"headerRoom"_s), u"Le Trésor des Pirates"_s);
    dialog->reject();
    testenv::run(std::move(*rendered));
}

TEST_F(BookingDetailE2eTest, DocumentsOneAtATimeToThePrintStepAndNothingOnA404)
{
    use(kE800);
    QList<QByteArray> printed;
    ui::setPdfPrintSeam([&](const QByteArray& bytes, const QString&) {
        printed.append(bytes);
        return ui::PdfPrint::Printed;
    });
    EventBookedDialogBase* dialog = open();
    ASSERT_TRUE(dialog);
    const QString pdfPath = api(u"/bookings/"_s + bookingId + u"/pdf"_s);
    latency(400ms);
    QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>(u"printTemplateButton"_s);
    ASSERT_EQ(buttons.size(), 2);
    QPointer<QPushButton> second = buttons[1];
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->findChildren<QWidget*>(u"templateLoader"_s).size() == 2; }));
    EXPECT_TRUE(!second || !second->isVisible()) << "the other row shows the loader too";
    if (second)
        QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return printed.size() == 1; }, 10000));
    EXPECT_TRUE(printed[0].startsWith("%PDF-"));
    EXPECT_EQ(requests(pdfPath).size(), 1) << "a tap while printing sends nothing";
    EXPECT_EQ(requests(pdfPath)[0][u"query"][u"template"].toString(), u"tpl_booking_confirm"_s);
    ASSERT_TRUE(
        testenv::waitFor([&] { return dialog->findChildren<QPushButton*>(u"printTemplateButton"_s).size() == 2; }));

    latency(0ms);
    failNext(u"GET"_s, pdfPath, 404);
    QTest::mouseClick(dialog->findChildren<QPushButton*>(u"printTemplateButton"_s)[1], Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return requests(pdfPath).size() == 2; }));
    ASSERT_TRUE(
        testenv::waitFor([&] { return dialog->findChildren<QPushButton*>(u"printTemplateButton"_s).size() == 2; }));
    QTest::qWait(100);
    EXPECT_EQ(printed.size(), 1) << "a refused document prints nothing";

    // A JSON refusal that comes as a success never reaches the print dialog: the red banner says why.
    FailRule refusal;
    refusal.method = u"GET"_s;
    refusal.path = pdfPath;
    refusal.status = 200;
    refusal.body = QJsonObject{{"success", false}, {"error", "Modèle indisponible"}};
    failNext(refusal);
    QTest::mouseClick(dialog->findChildren<QPushButton*>(u"printTemplateButton"_s)[0], Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return window->bannerHost()->text().contains(u"Modèle indisponible"_s); }))
        << window->bannerHost()->text().toStdString();
    EXPECT_EQ(printed.size(), 1);
    dialog->reject();
    testenv::run(std::move(*rendered));
}

TEST_F(BookingDetailE2eTest, PhonePanelsCollapsedRowsPerPlaceQuickTogglesEndOnTheNewestAnswer)
{
    use(kA920);
    const QJsonObject player = QJsonDocument::fromJson(R"({"account": {"user": {"name": {"given_name": "Ana",
        "family_name": "Lopez"}}}})")
                                   .object();
    patch(u"bookings"_s, bookingId,
          QJsonObject{{"players", QJsonArray{player, player}}, {"team_bookings", QJsonArray()}});
    EventBookedDialogBase* dialog = open();
    ASSERT_TRUE(dialog);
    auto* phoneDetail = dynamic_cast<phone::DialogBookingSlotData*>(detail(dialog));
    ASSERT_TRUE(phoneDetail);
    EXPECT_EQ(dialog->findChildren<QPushButton*>(u"panelHeader"_s).size(), 6);
    EXPECT_EQ(phoneDetail->expanded(), QList<bool>(6, false));
    auto* participants = child<QListView>(dialog, u"participantsList"_s);
    ASSERT_TRUE(participants);
    EXPECT_EQ(participants->model()->rowCount(), 6) << "6 places, 2 players, 4 placeholders";
    EXPECT_FALSE(participants->isVisible());

    // Two quick toggles under latency: two loads, the first one's answer is dropped.
    latency(300ms);
    patch(u"bookings"_s, bookingId, QJsonObject{{"room_players", 7}});
    clearJournal();
    const int versions = phoneDetail->model()->dataVersion();
    QList<QPushButton*> headers = dialog->findChildren<QPushButton*>(u"panelHeader"_s);
    QTest::mouseClick(headers[0], Qt::LeftButton);
    QTest::mouseClick(headers[1], Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return !phoneDetail->model()->busy(); }, 10000));
    EXPECT_EQ(phoneDetail->model()->loadsStarted(), 3);
    EXPECT_EQ(phoneDetail->model()->dataVersion(), versions + 1) << "only the newest load writes";
    EXPECT_EQ(requests(api(u"/bookings/"_s + bookingId)).size(), 2);
    EXPECT_EQ(text(dialog, u"reservistPlaces"_s), u"7"_s) << "the reservist follows the reload";
    EXPECT_EQ(participants->model()->rowCount(), 6) << "the panels keep their first data";
    EXPECT_EQ(phoneDetail->expanded(), (QList<bool>{true, true, false, false, false, false}));
    EXPECT_TRUE(participants->isVisible());
    latency(0ms);

    QTest::mouseClick(child<QPushButton>(dialog, u"detailCloseButton"_s), Qt::LeftButton);
    testenv::run(std::move(*rendered));
    EventBookedDialogBase* reopened = open();
    ASSERT_TRUE(reopened);
    auto* again = dynamic_cast<phone::DialogBookingSlotData*>(detail(reopened));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->expanded(), QList<bool>(6, false)) << "collapsed again on reopening";
    reopened->reject();
    testenv::run(std::move(*rendered));
}

TEST_F(BookingDetailE2eTest, ADeviceOfNoLayoutGetsNoDialogAndNoRequest)
{
    configBox().put(u"SN"_s, u"123"_s);
    testenv::setDeviceModel(u"OTHER"_s);
    window->show();
    QCoro::Task<void> task = EventBookedDialogController::render(event);
    EXPECT_TRUE(task.isReady()) << "render completes at once";
    testenv::run(std::move(task));
    EXPECT_EQ(testenv::openDialog<EventBookedDialogBase>(u"eventBookedDialog"_s), nullptr);
    EXPECT_TRUE(journal().isEmpty());
}
