// The kiosk actions against the demo back-end: the four bodies (an empty "orderId" for a booking
// without order, an empty message), a closed confirmation that sends nothing, an empty listing that
// opens no dialog, an untouched advertisement dialog that broadcasts the first record whole, and a
// refusal in red; the same four cells in both modes.
#include "core/colors.h"
#include "core/store/hive_helper.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"
#include "ui/common/super_dialog.h"
#include "ui/live/resource_actions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class KioskTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel("E800");
        clearJournal();
    }

    QJsonObject lastBody(const QString& suffix)
    {
        const QJsonArray sent = requests(api(u"/kiosk/resources/res_table_1/"_s + suffix), u"POST"_s);
        return sent.isEmpty() ? QJsonObject{{"none", true}} : sent.last()[u"body"_s].toObject();
    }

    RecordingUiServices ui;
};

} // namespace

TEST_F(KioskTest, ConfirmedActionsSendTheirBodiesClosedOnesNothing)
{
    struct Case
    {
        const char* name;
        std::function<QCoro::Task<void>()> action;
        QString suffix;
        QJsonObject body;
        QString message; // typed before validating
    };
    const Case cases[] = {
        {"order",
         [] { return ResourceActionsContent::sendOrder(u"res_table_1"_s, u"ord_unknown_is_refused"_s); },
         u"order-redirect"_s,
         QJsonObject{{"orderId", "ord_unknown_is_refused"}},
         {}},
        {"booking without order",
         [] { return ResourceActionsContent::sendOrder(u"res_table_1"_s, QString()); },
         u"order-redirect"_s,
         QJsonObject{{"orderId", ""}},
         {}},
        {"clear",
         [] { return ResourceActionsContent::clearKiosk(u"res_table_1"_s); },
         u"order-clear"_s,
         QJsonObject(),
         {}},
        {"empty message",
         [] { return ResourceActionsContent::sendMessage(u"res_table_1"_s); },
         u"send-message"_s,
         QJsonObject{{"message", ""}},
         {}},
        {"message", [] { return ResourceActionsContent::sendMessage(u"res_table_1"_s); }, u"send-message"_s,
         QJsonObject{{"message", "Fin dans\n5 min <b>"}}, u"Fin dans\n5 min <b>"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closed: nothing is sent.
        clearJournal();
        QCoro::Task<void> closed = c.action();
        SuperDialog* dialog = openDialog<SuperDialog>(u"kioskConfirmation"_s);
        ASSERT_TRUE(dialog);
        dialog->closeButton()->click();
        testenv::run(std::move(closed));
        QTest::qWait(50);
        EXPECT_TRUE(journal().isEmpty());

        // Validated: the body, then the banner by the answer.
        ui.banners.clear();
        QCoro::Task<void> sent = c.action();
        dialog = openDialog<SuperDialog>(u"kioskConfirmation"_s);
        ASSERT_TRUE(dialog);
        if (!c.message.isEmpty())
            dialog->findChild<QPlainTextEdit*>(u"kioskMessageField"_s)->setPlainText(c.message);
        dialog->validateButton()->click();
        testenv::run(std::move(sent));
        EXPECT_EQ(lastBody(c.suffix), c.body);
        ASSERT_EQ(ui.banners.size(), 1);
        const bool refused = c.body.value(u"orderId"_s).toString() == u"ord_unknown_is_refused";
        EXPECT_EQ(ui.banners.at(0).color, refused ? banner_colors::red : banner_colors::green600);
    }
}

TEST_F(KioskTest, AnUntouchedAdvertisementDialogBroadcastsTheFirstWholeAChoiceTheChosen)
{
    const QJsonArray listed = backend().getJson(u"/__test/state"_s)[u"data"_s][u"advertisments"_s].toArray();
    ASSERT_GE(listed.size(), 3);
    QCoro::Task<void> first = ResourceActionsContent::broadcast(u"res_table_1"_s);
    auto* dialog = openDialog<DialogSendAdvertisments>(u"dialogSendAdvertisments"_s);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->selectedAdvertisment(), listed.at(0).toObject());
    dialog->validateButton()->click();
    testenv::run(std::move(first));
    EXPECT_EQ(lastBody(u"advertisments"_s), (QJsonObject{{"advertisment", listed.at(0)}}));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners.at(0).color, banner_colors::green600);

    QCoro::Task<void> chosen = ResourceActionsContent::broadcast(u"res_table_1"_s);
    dialog = openDialog<DialogSendAdvertisments>(u"dialogSendAdvertisments"_s);
    ASSERT_TRUE(dialog);
    auto* card = dialog->findChild<QAbstractButton*>(u"advertisment_"_s + listed.at(2)[u"_id"_s].toString());
    ASSERT_TRUE(card);
    card->click();
    dialog->validateButton()->click();
    testenv::run(std::move(chosen));
    EXPECT_EQ(lastBody(u"advertisments"_s), (QJsonObject{{"advertisment", listed.at(2)}}));

    // Closed: nothing more is sent.
    clearJournal();
    QCoro::Task<void> closed = ResourceActionsContent::broadcast(u"res_table_1"_s);
    dialog = openDialog<DialogSendAdvertisments>(u"dialogSendAdvertisments"_s);
    ASSERT_TRUE(dialog);
    dialog->closeButton()->click();
    testenv::run(std::move(closed));
    EXPECT_EQ(paths(journal()), QStringList{api(u"/kiosk/advertisments/listing"_s)});
}

TEST_F(KioskTest, AnEmptyListingOpensNoDialogARefusalShowsRed)
{
    clear({u"advertisments"_s});
    testenv::run(ResourceActionsContent::broadcast(u"res_table_1"_s));
    EXPECT_EQ(testenv::openDialog<DialogSendAdvertisments>(QString()), nullptr);
    EXPECT_TRUE(ui.banners.isEmpty());

    // An unknown resource is refused: the red banner.
    QCoro::Task<void> refused = ResourceActionsContent::clearKiosk(u"res_nope"_s);
    auto* dialog = openDialog<SuperDialog>(u"kioskConfirmation"_s);
    ASSERT_TRUE(dialog);
    dialog->validateButton()->click();
    testenv::run(std::move(refused));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners.at(0).color, banner_colors::red);
}

TEST_F(KioskTest, BothModesOfferTheSameFourActions)
{
    for (const QString& mode : {u"resource"_s, u"floor_plan"_s}) {
        ResourceActionsContent actions(QJsonObject{{"_id", "res_table_1"}, {"color", "#22C55E"}}, std::nullopt, 2,
                                       mode);
        QStringList names;
        for (auto* button : actions.findChildren<QPushButton*>())
            names.append(button->objectName());
        names.sort();
        EXPECT_EQ(names, (QStringList{"kioskBroadcast", "kioskClear", "kioskMessage", "kioskSendOrder"}))
            << mode.toStdString();
    }
}
