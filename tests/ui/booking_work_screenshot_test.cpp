// Pictures of the booking's work sub-views over the demo back-end's seeded booking: the game-master
// dialog, the teams with the warning, the NFC tags in both modes, the pictures page and the session
// form, written to docs/ when POS_WRITE_SCREENSHOTS=1.
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/store/hive_helper.h"
#include "domain/booking_detail/booked_dialog_modes.h"
#include "ui/booking_detail/booking_slot_data.h"
#include "ui/booking_detail/event_booked_dialog.h"
#include "ui/booking_detail/event_booked_dialog_controller.h"
#include "ui/booking_work/booking_nfc_tags.h"
#include "ui/booking_work/booking_pictures.h"
#include "ui/booking_work/booking_teams.h"
#include "ui/booking_work/game_master_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class BookingWorkScreenshot : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({u"rooms"_s, u"customerCategories"_s, u"attributes"_s, u"attributeValues"_s, u"tags"_s});
        auto member = [](const char* id, const char* name) {
            return QJsonObject{{"_id", id},
                               {"color", "rgb(22, 163, 74)"},
                               {"user", QJsonObject{{"name", QJsonObject{{"full", name}}}}}};
        };
        configBox().put(u"members"_s, QJsonArray{member("acc_lea", "Léa Petit"), member("acc_claire", "Claire Martin"),
                                                 member("acc_hugo", "Hugo Bernard")});
        configBox().put(u"posBookingNfcTagEnabled"_s, true);
        configBox().put(u"SN"_s, u"1850012346"_s);
        testenv::setDeviceModel(u"E800"_s);
        for (const QJsonValue& b : backend().getJson(u"/__test/state"_s)[u"orders"][u"bookings"].toArray())
            if (b[u"terminal_code"].toString() == u"T-4821")
                event = QJsonObject{{"booking", b}, {"startTime", b[u"start"]}};
        ASSERT_FALSE(event.isEmpty());
    }

    // Opens the large dialog, waits for its detail, runs `act` and saves the picture once `ready`.
    void picture(const QString& name, const std::function<void(large::EventBookedDialog*)>& act,
                 const std::function<bool(QWidget*)>& ready, const std::function<QList<QWidget*>(QWidget*)>& over = {})
    {
        kit_test::MainWindow window;
        window.window.resize(grab::kLarge);
        QTest::qWait(20);
        QCoro::Task<void> shown = EventBookedDialogController::render(event);
        auto* dialog = dynamic_cast<large::EventBookedDialog*>(openDialog<QDialog>(u"eventBookedDialog"_s));
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(testenv::waitFor([&] {
            auto* detail = dialog->findChild<DialogBookingSlotDataBase*>();
            return detail && detail->model()->status() == BookingDetailModel::Status::Loaded;
        }));
        act(dialog);
        ASSERT_TRUE(testenv::waitFor([&] { return ready(dialog); })) << name.toStdString();
        QTest::qWait(150);
        QList<QWidget*> layers{dialog};
        if (over)
            layers += over(dialog);
        grab::save(grab::composeWindow(&window.window, layers), name);
        for (QWidget* layer : layers.mid(1))
            if (auto* d = qobject_cast<QDialog*>(layer))
                d->reject();
        dialog->reject();
        QCoro::waitFor(shown);
    }

    kit_test::ThemeApplied themed;
    RecordingUiServices ui;
    QJsonObject event;
};

} // namespace

TEST_F(BookingWorkScreenshot, GameMasters)
{
    picture(
        u"booking_work_game_masters"_s,
        [](large::EventBookedDialog* d) { d->findChild<QPushButton*>(u"gameMastersButton"_s)->click(); },
        [](QWidget*) { return testenv::openDialog<BookingGameMasterDialog>(u"gameMasterDialog"_s) != nullptr; },
        [](QWidget*) { return QList<QWidget*>{testenv::openDialog<BookingGameMasterDialog>(u"gameMasterDialog"_s)}; });
}

// In French, whose warning is the longest: it wraps inside its half-screen box instead of being cut.
TEST_F(BookingWorkScreenshot, TeamsWithTheWarning)
{
    const kit_test::LanguageApplied french(u"fr"_s);
    picture(
        u"booking_work_teams"_s,
        [](large::EventBookedDialog* d) { d->findChild<QPushButton*>(u"editTeamsButton"_s)->click(); },
        [](QWidget* d) {
            auto* editor = d->findChild<ContainerChangeTeams*>(u"containerChangeTeams"_s);
            if (!editor)
                return false;
            if (!d->findChild<QWidget*>(u"teamsWarning"_s))
                editor->minus(0);
            auto* line = d->findChild<QLabel*>(u"teamsWarningLine"_s);
            // Laid out: every line of the text has its height inside the box.
            return line && line->isVisible() && line->height() >= line->heightForWidth(line->width());
        });
    ASSERT_FALSE(HasFailure());
}

TEST_F(BookingWorkScreenshot, NfcPlayersAndTeamModes)
{
    for (const QString& type : {u"players"_s, u"team"_s}) {
        configBox().put(u"posBookingNfcTagType"_s, type);
        picture(
            u"booking_work_nfc_"_s + type,
            [](large::EventBookedDialog* d) { d->findChild<QPushButton*>(u"nfcTagButton"_s)->click(); },
            [](QWidget* d) { return d->findChild<DialogBookingNfcTag*>(u"nfcTagsSubView"_s) != nullptr; });
    }
}

TEST_F(BookingWorkScreenshot, PicturesPageAndSessionForm)
{
    auto shownPicture = [](QWidget* d) {
        auto* view = d->findChild<DialogBookingAttachmentData*>(u"attachmentsSubView"_s);
        return view && view->picture() == DialogBookingAttachmentData::Picture::Shown;
    };
    picture(
        u"booking_work_pictures"_s, [](large::EventBookedDialog* d) { d->modes()->onOpenAttachments(); }, shownPicture);
    picture(
        u"booking_work_session_form"_s,
        [](large::EventBookedDialog* d) { d->findChild<QPushButton*>(u"editSessionButton"_s)->click(); },
        [&](QWidget* d) { return shownPicture(d) && d->findChild<QWidget*>(u"sessionForm"_s) != nullptr; });
}
