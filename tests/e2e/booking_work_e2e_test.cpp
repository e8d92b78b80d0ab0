// The work on a booking from the large booked-event dialog, on the real widgets against the demo
// back-end's seeded booking (six places in two teams of 4 and 2, a room minimum of 2, three pictures):
// game masters, teams, NFC tags, pictures with their cast and the thanks e-mail, the session form.
#include "core/channels/display_manager.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/booking_detail/booked_dialog_modes.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/booking_detail/booking_slot_data.h"
#include "ui/booking_detail/event_booked_dialog.h"
#include "ui/booking_detail/event_booked_dialog_controller.h"
#include "ui/booking_work/booking_nfc_tags.h"
#include "ui/booking_work/booking_pictures.h"
#include "ui/booking_work/booking_session_form.h"
#include "ui/booking_work/booking_teams.h"
#include "ui/booking_work/game_master_dialog.h"
#include "ui/common/banner_host.h"
#include "ui/documents/server_pdf_pane.h"
#include "ui/shell/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPdfDocument>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QJsonObject member(const char* id, const char* name)
{
    return QJsonObject{{"_id", id}, {"color", "#2563eb"}, {"user", QJsonObject{{"name", QJsonObject{{"full", name}}}}}};
}

class BookingWorkE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({u"rooms"_s, u"customerCategories"_s, u"attributes"_s, u"attributeValues"_s, u"tags"_s});
        configBox().put(u"members"_s,
                        QJsonArray{member("gm_a", "Anne A"), member("gm_b", "Bruno B"), member("gm_c", "Chloé C")});
        for (const QJsonValue& b : backend().getJson(u"/__test/state"_s)[u"orders"][u"bookings"].toArray())
            if (b[u"terminal_code"].toString() == u"T-4821")
                booking = b.toObject();
        ASSERT_FALSE(booking.isEmpty()) << "seeded booking";
        bookingId = booking[u"_id"].toString();
        patch(u"bookings"_s, bookingId, QJsonObject{{"game_master", QJsonArray{"gm_a", "gm_b"}}});
        // The planning's record of the booking, as its listing gives it after the patch.
        booking.insert(u"game_master"_s, QJsonArray{"gm_a", "gm_b"});
        event = QJsonObject{{"booking", booking}, {"startTime", booking[u"start"]}};
        window = std::make_unique<MainWindow>();
    }

    void TearDown() override
    {
        window.reset();
        testenv::processEvents();
        LoggedInBackendFixture::TearDown();
    }

    void use(const char* serial, const char* model, QSize size)
    {
        configBox().put(u"SN"_s, QString::fromLatin1(serial));
        testenv::setDeviceModel(QString::fromLatin1(model));
        window->resize(size);
        window->show();
    }
    void useE800() { use("1850012346", "E800", {1280, 800}); }
    void useDesktop() { use("VIRTUALDEVICE", "WINDOWS", {1280, 720}); }

    large::EventBookedDialog* open()
    {
        rendered = std::make_unique<QCoro::Task<void>>(EventBookedDialogController::render(event));
        auto* dialog = dynamic_cast<large::EventBookedDialog*>(openDialog<QDialog>(u"eventBookedDialog"_s));
        if (dialog)
            waitDetail(dialog);
        return dialog;
    }

    static bool waitDetail(QWidget* dialog)
    {
        return testenv::waitFor([&] {
            auto* d = dialog->findChild<DialogBookingSlotDataBase*>();
            return d && d->model()->status() == BookingDetailModel::Status::Loaded && !d->model()->busy();
        });
    }

    void finish(QDialog* dialog)
    {
        if (dialog)
            dialog->reject();
        testenv::run(std::move(*rendered));
    }

    template <typename T = QWidget>
    static T* child(QWidget* in, const QString& name)
    {
        return in ? in->findChild<T*>(name) : nullptr;
    }

    static void click(QWidget* button)
    {
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QJsonArray posts(const QString& path) { return requests(api(path), u"POST"_s); }

    QString bannerText() const { return window->bannerHost()->text(); }

    QJsonObject booking;
    QString bookingId;
    QJsonObject event;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QCoro::Task<void>> rendered;
};

BookingGameMasterDialog* openGameMasters(QWidget* dialog)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"gameMastersButton"_s), Qt::LeftButton);
    return openDialog<BookingGameMasterDialog>(u"gameMasterDialog"_s);
}

QCheckBox* tick(QWidget* dialog, const QString& id)
{
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>(u"gameMasterTick"_s))
        if (box->property("memberId").toString() == id)
            return box;
    return nullptr;
}

} // namespace

TEST_F(BookingWorkE2eTest, GameMastersTickSaveReloadAndAnUnsavedUntickIsKeptForTheNextOpening)
{
    useE800();
    large::EventBookedDialog* dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->findChildren<QWidget*>(u"gmAvatar"_s).size(), 2);
    const QString savePath = u"/bookings/"_s + bookingId + u"/game-master"_s;

    QPointer<BookingGameMasterDialog> masters = openGameMasters(dialog);
    ASSERT_TRUE(masters);
    EXPECT_TRUE(tick(masters, u"gm_a"_s)->isChecked());
    EXPECT_TRUE(tick(masters, u"gm_b"_s)->isChecked());
    EXPECT_FALSE(tick(masters, u"gm_c"_s)->isChecked());
    tick(masters, u"gm_c"_s)->click();
    clearJournal();
    click(masters->validateButton());
    ASSERT_TRUE(testenv::waitFor([&] { return masters.isNull() || !masters->isVisible(); }));
    const QJsonArray sent = posts(savePath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][u"body"][u"game_master"].toArray(), (QJsonArray{"gm_a", "gm_b", "gm_c"}));
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->findChildren<QWidget*>(u"gmAvatar"_s).size() == 3; }))
        << "the detail loads again and shows three avatars";

    // The saved selection opens again.
    masters = openGameMasters(dialog);
    ASSERT_TRUE(masters);
    EXPECT_EQ(masters->selection(), (QStringList{"gm_a", "gm_b", "gm_c"}));

    // Unticked and closed without saving: nothing is sent, and the next opening from the same
    // booked-event dialog starts from the untick.
    tick(masters, u"gm_a"_s)->click();
    click(masters->closeButton());
    ASSERT_TRUE(testenv::waitFor([&] { return masters.isNull() || !masters->isVisible(); }));
    masters = openGameMasters(dialog);
    ASSERT_TRUE(masters);
    EXPECT_FALSE(tick(masters, u"gm_a"_s)->isChecked()) << "the untick is kept, saved or not";
    EXPECT_TRUE(tick(masters, u"gm_b"_s)->isChecked());
    EXPECT_TRUE(tick(masters, u"gm_c"_s)->isChecked());
    EXPECT_EQ(masters->selection(), (QStringList{"gm_b", "gm_c"}));
    EXPECT_EQ(posts(savePath).size(), 1) << "closing sent nothing";
    // Ticked again, it goes after the others.
    tick(masters, u"gm_a"_s)->click();
    EXPECT_EQ(masters->selection(), (QStringList{"gm_b", "gm_c", "gm_a"}));

    // A refusal: the server's text alone in the red banner, and the dialog stays with its selection.
    failNext(FailRule{.method = u"POST"_s,
                      .path = api(savePath),
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "Maître du jeu indisponible"}}});
    click(masters->validateButton());
    ASSERT_TRUE(testenv::waitFor([&] { return posts(savePath).size() == 2 && bannerText() != QString(); }))
        << bannerText().toStdString();
    EXPECT_EQ(bannerText(), u"Maître du jeu indisponible"_s);
    EXPECT_EQ(window->bannerHost()->color(), banner_colors::red);
    EXPECT_EQ(posts(savePath)[1][u"body"][u"game_master"].toArray(), (QJsonArray{"gm_b", "gm_c", "gm_a"}));
    EXPECT_TRUE(masters->isVisible());
    EXPECT_TRUE(masters->validateButton()->isEnabled());
    masters->reject();
    finish(dialog);
}

TEST_F(BookingWorkE2eTest, TeamsMoveAPlayerAddATeamSaveInMapOrderAndARefusalKeepsTheEdits)
{
    useE800();
    QPointer<large::EventBookedDialog> dialog = open();
    ASSERT_TRUE(dialog);
    int closes = 0;
    QObject context;
    eventBus().subscribe<PlanningDialogBookingClose>(&context, [&](const PlanningDialogBookingClose&) { ++closes; });

    click(child<QPushButton>(dialog, u"editTeamsButton"_s));
    ContainerChangeTeams* editor = nullptr;
    ASSERT_TRUE(
        testenv::waitFor([&] { return (editor = child<ContainerChangeTeams>(dialog, u"containerChangeTeams"_s)); }));
    auto buttons = [&](const QString& name) { return editor->findChildren<QPushButton*>(name); };
    auto counts = [&] {
        QStringList out;
        for (QLabel* label : editor->findChildren<QLabel*>(u"teamPlayers"_s))
            out << label->text();
        return out;
    };
    auto settle = [] { testenv::processEvents(); };
    EXPECT_EQ(counts(), (QStringList{"4", "2"}));
    EXPECT_EQ(child(editor, u"teamsWarning"_s), nullptr);
    ASSERT_TRUE(child(editor, u"validateTeamsButton"_s));

    click(buttons(u"teamMinus"_s)[0]);
    settle();
    EXPECT_EQ(counts(), (QStringList{"3", "2"}));
    EXPECT_TRUE(child(editor, u"teamsWarning"_s));
    EXPECT_EQ(child(editor, u"validateTeamsButton"_s), nullptr);
    click(buttons(u"teamPlus"_s)[1]);
    settle();
    click(child<QPushButton>(editor, u"addTeamButton"_s));
    settle();
    EXPECT_EQ(counts(), (QStringList{"3", "3", "0"}));

    // A forced refusal: red banner, the split stays, the buttons come back.
    const QString path = api(u"/bookings/"_s + bookingId + u"/teams"_s);
    failNext(FailRule{.method = u"POST"_s,
                      .path = path,
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "non"}}});
    clearJournal();
    click(child<QPushButton>(editor, u"validateTeamsButton"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return child(editor, u"validateTeamsButton"_s) != nullptr; }));
    EXPECT_EQ(bannerText(), i18n(u"general.error_occurred"_s));
    EXPECT_EQ(counts(), (QStringList{"3", "3", "0"})) << "the user's split is kept";
    EXPECT_EQ(child<ContainerChangeTeams>(dialog, u"containerChangeTeams"_s), editor) << "no reload";
    EXPECT_EQ(closes, 0);

    click(child<QPushButton>(editor, u"validateTeamsButton"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return closes == 1; }));
    const QJsonArray sent = requests(path, u"POST"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(
        sent[1][u"body"][u"subBookings"][u"new_3"].toObject(),
        (QJsonObject{{"team_name", i18n(u"booking.team_number"_s, {{u"number"_s, u"3"_s}})}, {"room_players", 0}}));
    // The back-end took the teams in the order they came.
    const QJsonArray teams = backend().getJson(u"/__test/state"_s)[u"orders"][u"bookings"].toArray();
    QStringList order;
    for (const QJsonValue& b : teams)
        if (b[u"_id"].toString() == bookingId)
            for (const QJsonValue& t : b[u"team_bookings"].toArray())
                order << t[u"_id"].toString();
    EXPECT_EQ(order, (QStringList{bookingId + u"_t1"_s, bookingId + u"_t2"_s, bookingId + u"_t3"_s}));
    EXPECT_EQ(bannerText(), i18n(u"general.update_done"_s));
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible()) << "the booked-event dialog is closed";
    testenv::run(std::move(*rendered));
}

TEST_F(BookingWorkE2eTest, NfcScansGoToTheEntrySelectedWhenTheyArriveAndOnlyWhileShown)
{
    useE800();
    configBox().put(u"posBookingNfcTagEnabled"_s, true);
    configBox().remove(u"posBookingNfcTagType"_s);
    large::EventBookedDialog* dialog = open();
    ASSERT_TRUE(dialog);
    click(child<QPushButton>(dialog, u"nfcTagButton"_s));
    DialogBookingNfcTag* nfc = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] { return (nfc = child<DialogBookingNfcTag>(dialog, u"nfcTagsSubView"_s)); }));
    // Heading, four places, heading, two places: team 2's second place is row 7.
    ASSERT_EQ(nfc->model()->entries().size(), 8);
    EXPECT_EQ(nfc->model()->selected(), 1);
    QListView* list = nfc->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(7, 0)).center());
    ASSERT_EQ(nfc->model()->selected(), 7);

    clearJournal();
    latency(300ms);
    eventBus().fire(ScanNfc{u"04C0FFEE"_s});
    testenv::processEvents();
    nfc->model()->select(2); // a new selection while the answer is on its way
    const QString path = u"/bookings/"_s + bookingId + u"_t2/player/1/nfc-tag"_s;
    ASSERT_TRUE(testenv::waitFor([&] { return nfc->model()->entries()[7].nfcTag == u"04C0FFEE"_s; }));
    latency(0ms);
    ASSERT_EQ(posts(path).size(), 1);
    EXPECT_EQ(posts(path)[0][u"body"].toObject(), (QJsonObject{{"nfc_tag", "04C0FFEE"}}));
    EXPECT_TRUE(nfc->model()->entries()[2].nfcTag.isEmpty()) << "the target was fixed when the scan came";
    EXPECT_EQ(nfcListRecords(*nfc->model())[7][u"tag"].toString(), u"04C0FFEE"_s);

    // Back on the detail: a scan sends nothing.
    click(child<QPushButton>(nfc, u"subViewBackButton"_s));
    ASSERT_TRUE(waitDetail(dialog));
    clearJournal();
    eventBus().fire(ScanNfc{u"0BADBEEF"_s});
    testenv::processEvents();
    QTest::qWait(100);
    for (const QJsonValue& entry : journal())
        EXPECT_FALSE(entry[u"path"].toString().endsWith(u"nfc-tag"_s)) << entry[u"path"].toString().toStdString();

    // Team mode: the team's own address.
    configBox().put(u"posBookingNfcTagType"_s, u"team"_s);
    click(child<QPushButton>(dialog, u"nfcTagButton"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return (nfc = child<DialogBookingNfcTag>(dialog, u"nfcTagsSubView"_s)); }));
    EXPECT_EQ(nfc->model()->entries().size(), 2);
    eventBus().fire(ScanNfc{u"0CAFE"_s});
    ASSERT_TRUE(testenv::waitFor([&] { return posts(u"/bookings/"_s + bookingId + u"_t1/nfc-tag"_s).size() == 1; }));
    ASSERT_TRUE(testenv::waitFor([&] { return nfc->model()->entries()[0].nfcTag == u"0CAFE"_s; }));

    // The team's name, through the team-name request; a refusal keeps the former name.
    auto* name = child<QLineEdit>(nfc, u"teamNameField"_s);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), u"Les Corsaires"_s);
    const QString renamePath = api(u"/bookings/"_s + bookingId + u"_t1/team-name-json"_s);
    failNext(FailRule{.method = u"POST"_s,
                      .path = renamePath,
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "non"}}});
    name->setText(u"Les Flibustiers"_s);
    click(child<QPushButton>(nfc, u"teamNameValidate"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return bannerText() == i18n(u"general.error_occurred"_s); }))
        << bannerText().toStdString();
    EXPECT_EQ(nfc->model()->entries()[0].name, u"Les Corsaires"_s);
    click(child<QPushButton>(nfc, u"teamNameValidate"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return nfc->model()->entries()[0].name == u"Les Flibustiers"_s; }));
    EXPECT_EQ(requests(renamePath, u"POST"_s).last()[u"body"].toObject(),
              (QJsonObject{{"team_name", "Les Flibustiers"}}));
    finish(dialog);
}

namespace {

// The NFC view's players as "<given> <family>" and their tags, in list order (headings left out).
std::vector<std::pair<QString, QString>> nfcPlayers(const NfcTagsModel& model)
{
    std::vector<std::pair<QString, QString>> out;
    for (const NfcEntry& entry : model.entries())
        if (entry.kind == NfcEntry::Kind::Player)
            out.emplace_back(entry.displayName(), entry.nfcTag);
    return out;
}

// The detail's participants as their rows name them, and their tags.
std::vector<std::pair<QString, QString>> detailPlayers(QWidget* dialog)
{
    std::vector<std::pair<QString, QString>> out;
    auto* detail = dialog->findChild<DialogBookingSlotDataBase*>();
    if (!detail || !detail->model()->data())
        return out;
    for (const QJsonValue& entry : detail->model()->data()->players)
        out.emplace_back(entry[u"given_name"].toString() + u' ' + entry[u"family_name"].toString(),
                         entry[u"nfc_tag"].toString());
    return out;
}

} // namespace

// A place recorded only for its tag names nobody: it keeps its placeholder, on the detail and in the
// NFC view, before and after the booking is loaded again; a named player keeps their name.
TEST_F(BookingWorkE2eTest, TaggedPlacesKeepTheirNamesOrPlaceholdersOnceTheBookingIsLoadedAgain)
{
    useE800();
    configBox().put(u"posBookingNfcTagEnabled"_s, true);
    configBox().put(u"posBookingNfcTagType"_s, u"players"_s);
    const QString player = i18n(u"booking.player"_s);
    struct Case
    {
        const char* what;
        QJsonObject set;       // the booking's places, patched before the dialog opens
        QList<int> tagged;     // the NFC view's rows given a tag, in order
        QString before;        // the view's names of the tagged rows, as shown
        QList<int> placesSeen; // the detail's places that then hold those tags, in the same order
    };
    const QJsonObject lea{
        {"account", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"given_name", "Léa"},
                                                                          {"family_name", "Fontaine"}}}}}}}};
    // The seed's two teams share their places with the booking: team 1's free place is the second. Then
    // a booking without teams, two free places and a named player.
    const QList<Case> cases{
        {"teams: the first team's free place", QJsonObject{}, {2}, player + u" 2"_s, {1}},
        {"no teams: two free places and a named player",
         QJsonObject{{"players", QJsonArray{QJsonValue(), QJsonValue(), lea}}, {"team_bookings", QJsonArray{}}},
         {0, 1, 2},
         player + u" 1|"_s + player + u" 2|Léa Fontaine"_s,
         {0, 1, 2}},
    };
    int scans = 0; // every tag of the test its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.set.isEmpty())
            patch(u"bookings"_s, bookingId, c.set);
        large::EventBookedDialog* dialog = open();
        ASSERT_TRUE(dialog);
        const auto detailBefore = detailPlayers(dialog);
        click(child<QPushButton>(dialog, u"nfcTagButton"_s));
        DialogBookingNfcTag* nfc = nullptr;
        ASSERT_TRUE(testenv::waitFor([&] { return (nfc = child<DialogBookingNfcTag>(dialog, u"nfcTagsSubView"_s)); }));
        QStringList names;
        QStringList tags;
        for (int i = 0; i < c.tagged.size(); ++i) {
            const int row = c.tagged[i];
            nfc->model()->select(row);
            names.append(nfc->model()->entries()[row].displayName());
            const QString tag = u"TAG-"_s + QString::number(++scans);
            tags.append(tag);
            eventBus().fire(ScanNfc{tag});
            ASSERT_TRUE(testenv::waitFor([&] { return nfc->model()->entries()[row].nfcTag == tag; }));
        }
        EXPECT_EQ(names.join(u'|'), c.before);
        const auto viewBefore = nfcPlayers(*nfc->model());

        // Back on the detail, loaded again: the same names, the tags on their places.
        click(child<QPushButton>(nfc, u"subViewBackButton"_s));
        ASSERT_TRUE(waitDetail(dialog));
        ASSERT_TRUE(testenv::waitFor([&] {
            const auto shown = detailPlayers(dialog);
            return !shown.empty() && shown != detailBefore;
        }));
        const auto detailAfter = detailPlayers(dialog);
        ASSERT_EQ(detailAfter.size(), detailBefore.size());
        for (size_t i = 0; i < detailAfter.size(); ++i)
            EXPECT_EQ(detailAfter[i].first, detailBefore[i].first) << "place " << i;
        for (int i = 0; i < c.placesSeen.size(); ++i)
            EXPECT_EQ(detailAfter[size_t(c.placesSeen[i])].second, tags[i]);

        // The NFC view made again from the reloaded booking: as it was left.
        click(child<QPushButton>(dialog, u"nfcTagButton"_s));
        ASSERT_TRUE(testenv::waitFor([&] { return (nfc = child<DialogBookingNfcTag>(dialog, u"nfcTagsSubView"_s)); }));
        EXPECT_EQ(nfcPlayers(*nfc->model()), viewBefore);
        finish(dialog);
    }
}

TEST_F(BookingWorkE2eTest, PicturesRowsTokenOnlyToTheServerCastAndThanks)
{
    useE800();
    TerminalSimulatorOptions options;
    options.model = u"E800"_s;
    TerminalSimulator simulator(options);
    simulator.install();
    configBox().put(u"second_display_choice"_s, u"black_screen"_s);
    large::EventBookedDialog* dialog = open();
    ASSERT_TRUE(dialog);
    clearJournal();
    dialog->modes()->onOpenAttachments();
    DialogBookingAttachmentData* view = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] {
        view = child<DialogBookingAttachmentData>(dialog, u"attachmentsSubView"_s);
        return view && view->picture() == DialogBookingAttachmentData::Picture::Shown;
    }));
    // The picture is drawn: its one page read from the bytes.
    auto* pane = view->findChild<ServerPdfPane*>();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->document()->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(pane->document()->pageCount(), 1);
    QStringList rows;
    for (QPushButton* row : view->findChildren<QPushButton*>(u"attachmentRow"_s))
        rows << row->text();
    EXPECT_EQ(rows, (QStringList{i18n(u"booking.session_picture_number"_s, {{u"number"_s, u"1"_s}}),
                                 i18n(u"booking.session_picture_number"_s, {{u"number"_s, u"2"_s}}),
                                 i18n(u"booking.session_picture_number"_s, {{u"number"_s, u"3"_s}})}));
    EXPECT_EQ(view->selectedAttachment(), u"att_1"_s);
    const QJsonArray own = requests(u"/attachments/att_1.pdf"_s);
    ASSERT_EQ(own.size(), 1);
    EXPECT_TRUE(own[0][u"headers"].toObject().contains(u"authorization"_s)) << "the server's own origin";

    // Cast, then a second press: the configured screen again.
    click(child<QPushButton>(view, u"castPictureButton"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return simulator.calls(u"display_manager"_s).size() == 1; }));
    EXPECT_EQ(simulator.calls(u"display_manager"_s)[0].method, u"pdf_screen"_s);
    EXPECT_TRUE(view->castInProgress());
    click(child<QPushButton>(view, u"castPictureButton"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return simulator.calls(u"display_manager"_s).size() == 2; }));
    EXPECT_EQ(simulator.calls(u"display_manager"_s)[1].method, u"black_screen"_s);

    // Casting again, then choosing another picture: the display goes back first, nothing new is cast.
    click(child<QPushButton>(view, u"castPictureButton"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return simulator.calls(u"display_manager"_s).size() == 3; }));
    click(view->findChildren<QPushButton*>(u"attachmentRow"_s)[1]);
    ASSERT_TRUE(testenv::waitFor([&] { return simulator.calls(u"display_manager"_s).size() == 4; }));
    EXPECT_EQ(simulator.calls(u"display_manager"_s)[3].method, u"black_screen"_s);
    EXPECT_FALSE(view->castInProgress());
    // The picture on another origin goes without the token.
    QTest::qWait(50);
    ASSERT_TRUE(testenv::waitFor([&] { return requests(u"/attachments/att_2.pdf"_s).size() == 1; }));
    EXPECT_FALSE(requests(u"/attachments/att_2.pdf"_s)[0][u"headers"].toObject().contains(u"authorization"_s));
    // No address: no picture, the thanks button alone.
    click(view->findChildren<QPushButton*>(u"attachmentRow"_s)[2]);
    ASSERT_TRUE(testenv::waitFor([&] { return view->picture() == DialogBookingAttachmentData::Picture::None; }));
    EXPECT_TRUE(child(view, u"noPicture"_s)->isVisibleTo(view));
    EXPECT_FALSE(child(view, u"castPictureButton"_s)->isVisibleTo(view));
    EXPECT_TRUE(child(view, u"thanksButton"_s)->isVisibleTo(view));

    click(child<QPushButton>(view, u"thanksButton"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return bannerText() == i18n(u"general.send_done"_s); }))
        << bannerText().toStdString();
    failNext(FailRule{.method = u"POST"_s,
                      .path = api(u"/bookings/"_s + bookingId + u"/trigger-thanks-json"_s),
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "x"}}});
    click(child<QPushButton>(view, u"thanksButton"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return bannerText() == i18n(u"general.error_occurred"_s) + u" x"_s; }))
        << bannerText().toStdString();
    finish(dialog);
    simulator.uninstall();
}

TEST_F(BookingWorkE2eTest, CastWithoutACustomerDisplayShowsABannerAndTurnsTheCastOff)
{
    useDesktop();
    large::EventBookedDialog* dialog = open();
    ASSERT_TRUE(dialog);
    dialog->modes()->onOpenAttachments();
    DialogBookingAttachmentData* view = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] {
        view = child<DialogBookingAttachmentData>(dialog, u"attachmentsSubView"_s);
        return view && view->picture() == DialogBookingAttachmentData::Picture::Shown;
    }));
    click(child<QPushButton>(view, u"castPictureButton"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return bannerText().startsWith(i18n(u"documents.cast_failed"_s)); }))
        << bannerText().toStdString();
    EXPECT_FALSE(view->castInProgress());
    EXPECT_FALSE(child<QPushButton>(view, u"castPictureButton"_s)->property("castActive").toBool());
    finish(dialog);
}

TEST_F(BookingWorkE2eTest, SessionSaveSendsWhatIsFilledAndTheSavedValuesShowAfterATabSwitch)
{
    useE800();
    large::EventBookedDialog* dialog = open();
    ASSERT_TRUE(dialog);
    click(child<QPushButton>(dialog, u"editSessionButton"_s));
    BuildSessionForm* form = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] { return (form = child<BuildSessionForm>(dialog, u"sessionForm"_s)); }));
    EXPECT_EQ(child<QLineEdit>(form, u"sessionMinutes"_s)->text(), u"62"_s);
    EXPECT_EQ(child<QLineEdit>(form, u"sessionSeconds"_s)->text(), u"5"_s);
    auto* status = child<QComboBox>(form, u"sessionStatus"_s);
    status->setCurrentIndex(status->findData(u"in-game"_s));
    child<QLineEdit>(form, u"sessionMinutes"_s)->clear();
    child<QLineEdit>(form, u"sessionSeconds"_s)->setText(u"30"_s);
    child<QLineEdit>(form, u"sessionPoints"_s)->setText(u"99"_s);
    clearJournal();
    click(child<QPushButton>(form, u"sessionSaveButton"_s));
    const QString path = u"/bookings/"_s + bookingId + u"/session-informations-edit-json"_s;
    ASSERT_TRUE(testenv::waitFor([&] { return bannerText() == i18n(u"general.update_done"_s); }))
        << bannerText().toStdString();
    const QJsonObject body = posts(path)[0][u"body"].toObject();
    EXPECT_FALSE(body.contains(u"session.time_minutes"_s));
    EXPECT_EQ(body[u"session.status"_s].toString(), u"in-game"_s);
    EXPECT_EQ(body[u"session.time_seconds"_s].toInt(), 30);
    EXPECT_TRUE(body.contains(u"session.success"_s) && body.contains(u"session.rating_game_master"_s));
    EXPECT_TRUE(child<QLineEdit>(form, u"sessionMinutes"_s)->text().isEmpty()) << "the typed values stay";

    auto* view = child<DialogBookingAttachmentData>(dialog, u"attachmentsSubView"_s);
    click(child<QPushButton>(view, u"picturesTab"_s));
    click(child<QPushButton>(view, u"sessionTab"_s));
    ASSERT_TRUE(testenv::waitFor([&] {
        auto* again = child<BuildSessionForm>(view, u"sessionForm"_s);
        return again && again != form;
    }));
    form = child<BuildSessionForm>(view, u"sessionForm"_s);
    EXPECT_EQ(form->values().status, u"in-game"_s);
    EXPECT_EQ(form->values().seconds, u"30"_s);
    EXPECT_EQ(form->values().minutes, u"62"_s) << "the minutes the server kept";
    EXPECT_EQ(form->values().points, u"99"_s);
    finish(dialog);
}

TEST_F(BookingWorkE2eTest, AFailedOrderLoadShowsTheFailureStateAndAFailedPictureARetry)
{
    useE800();
    large::EventBookedDialog* dialog = open();
    ASSERT_TRUE(dialog);
    const QString orderPath = api(u"/pos/orders/"_s + booking[u"order"].toString() + u"/fetch"_s);
    failNext(u"GET"_s, orderPath, 500);
    click(child<QPushButton>(dialog, u"editTeamsButton"_s));
    QWidget* failure = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] { return (failure = child(dialog, u"detailFailure"_s)) != nullptr; }));
    EXPECT_TRUE(child(dialog, u"subViewBackButton"_s)) << "back and close stay reachable";
    EXPECT_TRUE(child(dialog, u"subViewCloseButton"_s));
    click(child<QPushButton>(failure, u"detailRetryButton"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return child(dialog, u"containerChangeTeams"_s) != nullptr; }));
    click(child<QPushButton>(dialog, u"subViewBackButton"_s));
    ASSERT_TRUE(waitDetail(dialog));

    failNext(u"GET"_s, u"/attachments/att_1.pdf"_s, 500);
    dialog->modes()->onOpenAttachments();
    DialogBookingAttachmentData* view = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] {
        view = child<DialogBookingAttachmentData>(dialog, u"attachmentsSubView"_s);
        return view && view->picture() == DialogBookingAttachmentData::Picture::Failed;
    }));
    EXPECT_FALSE(child(view, u"castPictureButton"_s)->isVisibleTo(view));
    EXPECT_TRUE(child(view, u"thanksButton"_s)->isVisibleTo(view)) << "the thanks e-mail needs no picture";
    click(child<QPushButton>(view, u"pdfPaneRetry"_s));
    ASSERT_TRUE(testenv::waitFor([&] { return view->picture() == DialogBookingAttachmentData::Picture::Shown; }));
    finish(dialog);
}
