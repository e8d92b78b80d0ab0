// The comments dialog: decoded observations and their badges, booking observations, comment times
// in Paris, outside text shown as typed, and the thread loaded only on its triggers (opening on the
// phone, choosing its tab on the large layout, after a comment is sent), one send at a time.
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "domain/orders/html_entities.h"
#include "ui/common/badge.h"
#include "ui/order_dialogs/dialog_order_comment.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(HtmlEntities, DecodesReferencesOnly)
{
    const QList<std::pair<QString, QString>> cases{
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&lt;b&gt;x&lt;/b&gt;", "<b>x</b>"},
        {"<b>x</b>", "<b>x</b>"},
        {"l&#39;anniv", "l'anniv"},
        {"caf&eacute;", "café"},
        {"&#x2019;", "\u2019"},
        {"&unknown; & ;", "&unknown; & ;"},
        {"&#0;&#xD800;", "\uFFFD\uFFFD"}, // as browsers decode them
        {"&amp;amp;", "&amp;"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(decodeHtmlEntities(in), out) << in.toStdString();
}

TEST(CommentState, TabsBadgesAndBookingObservations)
{
    TempStore store;
    struct Case
    {
        const char* name;
        QJsonObject order;
        QList<bool> badges;
        int bookings;
    };
    const QJsonObject room{{"name", "Salle A"}};
    const QList<Case> cases{
        {"nothing", QJsonObject{{"_id", "o"}}, {false, false, false}, 0},
        {"public &amp;", QJsonObject{{"public_observations", "&amp;"}}, {true, false, false}, 0},
        {"has_comment", QJsonObject{{"observations", ""}, {"has_comment", true}}, {false, false, true}, 0},
        {"booking lines",
         QJsonObject{
             {"lines",
              QJsonArray{QJsonObject{{"booking", QJsonObject{{"_id", "b1"}, {"observations", ""}}}, {"room", room}},
                         QJsonObject{{"product", "p"}},
                         QJsonObject{{"booking", QJsonObject{{"_id", "b2"}, {"observations", "x &amp; y"}}},
                                     {"room", room},
                                     {"booking_description", "10:00"}}}}},
         {false, true, false},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogOrderCommentState state(c.order);
        QList<bool> badges;
        for (const auto& tab : state.tabs())
            badges.append(tab.hasComment);
        EXPECT_EQ(badges, c.badges);
        EXPECT_EQ(state.bookingObservations().size(), c.bookings);
    }
    DialogOrderCommentState state(cases.at(3).order);
    EXPECT_EQ(state.bookingObservations().at(1).title, u"Salle A - 10:00"_s);
    EXPECT_EQ(state.bookingObservations().at(1).observations, u"x & y"_s);
    EXPECT_EQ(state.bookingObservations().at(0).title, u"Salle A - "_s);
}

TEST(CommentState, AUtcTimeIsShownInParis)
{
    TempStore store;
    const QJsonObject comment{{"created_on", "2026-01-15T09:30:00.000Z"},
                              {"sender", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Hugo"}}}}}}}};
    const QDateTime paris(QDate(2026, 1, 15), QTime(10, 30), parisZone());
    EXPECT_EQ(DialogOrderCommentState::commentHeader(comment),
              u"Hugo Le "_s + formatSkeleton(paris, u"yMd") + u' ' + formatSkeleton(paris, u"jm"));
    EXPECT_TRUE(formatSkeleton(paris, u"jm").contains(u"10"));
    // No date: the author alone.
    EXPECT_EQ(DialogOrderCommentState::commentHeader(QJsonObject{{"sender", comment["sender"]}}), u"Hugo"_s);
}

namespace {

DialogOrderCommentBase* openComments() { return ::openDialog<DialogOrderCommentBase>(u"orderCommentDialog"_s); }

QStringList texts(QWidget* root, const QString& name)
{
    QStringList out;
    for (QLabel* label : root->findChildren<QLabel*>(name))
        out.append(label->text());
    return out;
}

class CommentsDialogTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        window.resize(1280, 800);
        window.show();
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        ASSERT_TRUE(created);
        id = (*created)["order"]["_id"].toString();
        testenv::run(
            editPosObservation(QJsonObject{{"public_observations", "Tom &amp; Jerry"}, {"observations", "<b>x</b>"}}));
        testenv::run(baseApi().post("/comments/create-json", QJsonObject{{"order", id}, {"message", "<b>bold</b>"}}));
        clearJournal();
    }
    QString listing() const { return "/api/v2/comments/listing/order/" + id; }

    RecordingUiServices ui;
    QMainWindow window;
    QString id;
};

} // namespace

TEST_F(CommentsDialogTest, LargeListsOnlyWhenItsTabIsChosenAndAgainAfterASend)
{
    testenv::setDeviceModel("E800");
    auto task = OrderDialogCommentController::render(orderBox().get("order").toObject());
    DialogOrderCommentBase* dialog = openComments();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(texts(dialog, u"publicObservations"_s), QStringList{"Tom & Jerry"});
    EXPECT_EQ(texts(dialog, u"orderObservations"_s), QStringList{"<b>x</b>"});
    EXPECT_EQ(dialog->findChild<QLabel*>(u"orderObservations"_s)->textFormat(), Qt::PlainText);
    EXPECT_TRUE(dialog->findChild<Badge*>(u"commentBadge_comment"_s)->isMarked());
    EXPECT_TRUE(requests(listing()).isEmpty());

    dialog->findChild<QPushButton*>(u"commentTab_order_comment"_s)->click();
    ASSERT_TRUE(testenv::waitFor([&] { return texts(dialog, u"commentMessage"_s).size() == 1; }));
    EXPECT_EQ(texts(dialog, u"commentMessage"_s), QStringList{"<b>bold</b>"});
    EXPECT_EQ(requests(listing()).size(), 1);

    auto* field = dialog->findChild<QPlainTextEdit*>(u"commentField"_s);
    auto* send = dialog->findChild<QPushButton*>(u"commentSend"_s);
    send->click(); // empty: nothing
    field->setPlainText(u"hello"_s);
    send->click();
    send->click(); // while the first runs
    ASSERT_TRUE(testenv::waitFor([&] { return texts(dialog, u"commentMessage"_s).size() == 2; }));
    EXPECT_EQ(requests("/api/v2/comments/create-json").size(), 1);
    EXPECT_EQ(requests(listing()).size(), 2);
    EXPECT_TRUE(field->toPlainText().isEmpty());
    EXPECT_EQ(texts(dialog, u"commentMessage"_s).last(), u"hello"_s);
    dialog->findChild<QPushButton*>(u"commentsClose"_s)->click();
    testenv::run(std::move(task));
}

TEST_F(CommentsDialogTest, PhoneListsOnOpeningAndWaitsForTheThread)
{
    testenv::setDeviceModel("A920");
    latency(std::chrono::milliseconds(300));
    auto task = OrderDialogCommentController::render(orderBox().get("order").toObject());
    DialogOrderCommentBase* dialog = openComments();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->findChild<QWidget*>(u"commentsWaiting"_s)->isVisible());
    EXPECT_FALSE(dialog->findChild<QPushButton*>(u"commentsClose"_s)->isVisible());
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->findChild<QPushButton*>(u"commentsClose"_s)->isVisible(); }));
    EXPECT_EQ(requests(listing()).size(), 1);
    EXPECT_EQ(texts(dialog, u"commentMessage"_s), QStringList{"<b>bold</b>"});
    dialog->reject();
    testenv::run(std::move(task));
}
