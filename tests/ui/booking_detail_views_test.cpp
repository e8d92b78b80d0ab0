// The large booking detail's buttons and blocks over answers given by the test (no server): each
// button's rule, the header blocks, the comments' Paris times and the decoded observations; the
// participant's check-in mark; the phone's panels opening and closing.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/store/box.h"
#include "core/store/hive_helper.h"
#include "domain/booking_detail/booking_detail_model.h"
#include "ui/booking_detail/booking_detail_blocks.h"
#include "ui/booking_detail/booking_slot_data.h"
#include "ui/booking_detail/header_blocks.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QJsonObject json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

QCoro::Task<std::optional<BookingDetailData>> ready(std::optional<BookingDetailData> data) { co_return data; }

struct Answers
{
    QJsonObject booking = json(R"({"booking": {"_id": "b1", "room": "room_1", "room_players": 2, "teams": 1,
        "order": {"_id": "o1"}, "players": [], "session": {"time": 0}}, "subBookings": []})");
    QJsonObject order = json(R"({"order": {"_id": "o1", "reference": "C-1", "customer": {}}, "leftToPay": 0,
        "leftToPayFormatted": "0,00 €", "alreadyPaidFormatted": "10,00 €", "leftLinkToPay": 0,
        "leftLinkToPayFormatted": "0,00 €"})");
    QJsonArray comments;
};

class BookingDetailViews : public ::testing::Test
{
protected:
    // A large detail over `answers`, its operations recorded.
    std::unique_ptr<large::DialogBookingSlotData> detail(const Answers& answers)
    {
        setBookingDetailSource([answers](QJsonObject slot, BookingDetailSources sources) {
            return ready(bookingDetailOf(slot, {answers.booking, answers.order, answers.comments}, sources));
        });
        BookingDetailOperations operations;
        operations.onOpenAttachments = [this] { calls << u"attachments"_s; };
        operations.onOpenSessionForm = [this] { calls << u"session"_s; };
        operations.onOpenGameMasters = [this] { calls << u"game masters"_s; };
        operations.onOpenTeams = [this](const QJsonObject& booking, const QJsonArray& subs) {
            calls << u"teams %1 %2"_s.arg(booking[u"_id"].toString()).arg(subs.size());
        };
        operations.onOpenNfcTags = [this](const QJsonObject& booking, const QJsonArray&, const QString& mode, int) {
            calls << u"nfc %1 %2"_s.arg(booking[u"_id"].toString(), mode);
        };
        auto view = std::make_unique<large::DialogBookingSlotData>(
            QJsonObject{{"booking", QJsonObject{{"_id", "b1"}}}, {"startTime", ""}}, operations);
        EXPECT_TRUE(testenv::waitFor([&] { return view->model()->status() == BookingDetailModel::Status::Loaded; }));
        return view;
    }

    template <typename T = QWidget>
    static T* child(QWidget* in, const QString& name)
    {
        return in->findChild<T*>(name);
    }
    // A label's text, or the text a painted cell shows under that name.
    static QString text(QWidget* in, const QString& name)
    {
        if (auto* label = in->findChild<QLabel*>(name))
            return label->text();
        const booking_blocks::TextCell* cell = booking_blocks::TextCell::holding(in, name);
        return cell ? cell->text(name) : u"<none>"_s;
    }

    TempStore store;
    QStringList calls;
};

} // namespace

TEST_F(BookingDetailViews, EachButtonFollowsItsRule)
{
    struct Case
    {
        const char* what;
        std::function<void(Answers&)> change;
        std::function<void(QWidget*, QStringList&)> check;
    };
    const QList<Case> cases{
        {"NFC setting absent: the participants title stands alone", [](Answers&) {},
         [](QWidget* v, QStringList&) { EXPECT_EQ(child(v, u"nfcTagButton"_s), nullptr); }},
        {"NFC setting on, booking ready: green, a tap hands over the loaded booking",
         [](Answers& a) {
             configBox().put(u"posBookingNfcTagEnabled"_s, true);
             QJsonObject b = a.booking[u"booking"].toObject();
             b.insert("is_nfc_ready", true);
             a.booking.insert("booking", b);
         },
         [](QWidget* v, QStringList& calls) {
             auto* nfc = child<QPushButton>(v, u"nfcTagButton"_s);
             ASSERT_TRUE(nfc);
             EXPECT_TRUE(nfc->property("ready").toBool());
             QTest::mouseClick(nfc, Qt::LeftButton);
             EXPECT_EQ(calls, QStringList{u"nfc b1 team"_s});
         }},
        {"NFC setting as an empty text: off", [](Answers&) { configBox().put(u"posBookingNfcTagEnabled"_s, u""_s); },
         [](QWidget* v, QStringList&) { EXPECT_EQ(child(v, u"nfcTagButton"_s), nullptr); }},
        {"no sub-bookings: no teams pencil", [](Answers&) {},
         [](QWidget* v, QStringList&) { EXPECT_EQ(child(v, u"editTeamsButton"_s), nullptr); }},
        {"sub-bookings: the pencil opens the teams with them",
         [](Answers& a) {
             a.booking.insert("subBookings", QJsonArray{QJsonObject{{"_id", "t1"}}, QJsonObject{{"_id", "t2"}}});
         },
         [](QWidget* v, QStringList& calls) {
             ASSERT_TRUE(child(v, u"editTeamsButton"_s));
             QTest::mouseClick(child<QPushButton>(v, u"editTeamsButton"_s), Qt::LeftButton);
             EXPECT_EQ(calls, QStringList{u"teams b1 2"_s});
         }},
        {"no attachments: no, and the picture cell does nothing", [](Answers&) {},
         [](QWidget* v, QStringList&) {
             EXPECT_EQ(text(v, u"sessionPictureValue"_s), u"No"_s);
             EXPECT_EQ(child(v, u"sessionPictureButton"_s), nullptr);
         }},
        {"attachments: yes, and the picture cell opens the pictures",
         [](Answers& a) {
             QJsonObject b = a.booking[u"booking"].toObject();
             b.insert("attachments", QJsonArray{QJsonObject{}});
             a.booking.insert("booking", b);
         },
         [](QWidget* v, QStringList& calls) {
             EXPECT_EQ(text(v, u"sessionPictureValue"_s), u"Yes"_s);
             auto* cell = child<QAbstractButton>(v, u"sessionPictureButton"_s);
             ASSERT_TRUE(cell);
             cell->click();
             EXPECT_EQ(calls, QStringList{u"attachments"_s});
         }},
        {"no game masters: only the plus", [](Answers&) {},
         [](QWidget* v, QStringList& calls) {
             auto* button = child<QPushButton>(v, u"gameMastersButton"_s);
             ASSERT_TRUE(button);
             EXPECT_EQ(button->text(), app_icons::glyph(icons::plus));
             EXPECT_TRUE(v->findChildren<QWidget*>(u"gmAvatar"_s).isEmpty());
             QTest::mouseClick(button, Qt::LeftButton);
             EXPECT_EQ(calls, QStringList{u"game masters"_s});
         }},
        {"game masters: their avatars and the pencil; a stranger shows nothing",
         [](Answers& a) {
             configBox().put(u"members"_s, QJsonArray{json(R"({"_id": "m1", "color": "#2563eb",
                                                                "user": {"name": {"full": "Léa Petit"}}})")});
             QJsonObject b = a.booking[u"booking"].toObject();
             b.insert("game_master", QJsonArray{"m1", "stranger", "m1"});
             a.booking.insert("booking", b);
         },
         [](QWidget* v, QStringList&) {
             EXPECT_EQ(child<QPushButton>(v, u"gameMastersButton"_s)->text(), app_icons::glyph(icons::pencil));
             EXPECT_EQ(v->findChildren<QWidget*>(u"gmAvatar"_s).size(), 2);
         }},
        {"linked orders paid: small grey button without amount", [](Answers&) {},
         [](QWidget* v, QStringList&) {
             auto* linked = child<QPushButton>(v, u"linkedOrdersButton"_s);
             ASSERT_TRUE(linked);
             EXPECT_FALSE(linked->property("owing").toBool());
             EXPECT_EQ(linked->width(), 50);
             EXPECT_FALSE(linked->text().contains(u"€"_s));
         }},
        {"linked orders left to pay: red with the amount",
         [](Answers& a) {
             a.order.insert("leftLinkToPay", 1);
             a.order.insert("leftLinkToPayFormatted", "0,01 €");
         },
         [](QWidget* v, QStringList&) {
             auto* linked = child<QPushButton>(v, u"linkedOrdersButton"_s);
             EXPECT_TRUE(linked->property("owing").toBool());
             EXPECT_EQ(linked->width(), 100);
             EXPECT_TRUE(linked->text().contains(u"0,01 €"_s));
         }},
        {"no templates: no documents block", [](Answers&) {},
         [](QWidget* v, QStringList&) { EXPECT_EQ(child(v, u"bookingTemplates"_s), nullptr); }},
        {"templates: one row each",
         [](Answers&) {
             templatesBox().put(
                 u"list"_s, QJsonArray{json(R"({"_id": "t1", "name": "A"})"), json(R"({"_id": "t2", "name": "B"})")});
         },
         [](QWidget* v, QStringList&) { EXPECT_EQ(v->findChildren<QWidget*>(u"templateRow"_s).size(), 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configBox().remove(u"posBookingNfcTagEnabled"_s);
        configBox().remove(u"members"_s);
        templatesBox().put(u"list"_s, QJsonArray());
        calls.clear();
        Answers answers;
        c.change(answers);
        auto view = detail(answers);
        c.check(view.get(), calls);
    }
}

TEST_F(BookingDetailViews, HeaderBlocksTeamsPencilAndLeftToPay)
{
    const QJsonObject booking = json(R"({"room_players": 6, "teams": 2, "terminal_code": "T-1"})");
    BookedDialogSecondHeaderBlock plain(booking);
    EXPECT_EQ(plain.editTeamsButton(), nullptr);
    EXPECT_EQ(text(&plain, u"headerPlayersValue"_s), u"6"_s);
    EXPECT_EQ(text(&plain, u"headerTerminalCodeValue"_s), u"T-1"_s);
    int edits = 0;
    BookedDialogSecondHeaderBlock editable(booking, [&] { ++edits; });
    ASSERT_TRUE(editable.editTeamsButton());
    QTest::mouseClick(editable.editTeamsButton(), Qt::LeftButton);
    EXPECT_EQ(edits, 1);

    const struct
    {
        qint64 cents;
        bool owing;
        const char* shown;
    } cases[] = {{0, false, "10,00 €"}, {-1, false, "10,00 €"}, {1, true, "0,01 €"}};
    for (const auto& c : cases) {
        BookedDialogThirdHeaderBlock block(json(R"({"_id": "o1", "reference": "C-1"})"), c.cents, 24, 12, "0,01 €",
                                           "10,00 €");
        EXPECT_EQ(block.owing(), c.owing) << c.cents;
        EXPECT_EQ(text(&block, u"headerPaymentValue"_s), c.shown) << c.cents;
        EXPECT_EQ(text(&block, u"headerOrderValue"_s), u"C-1"_s);
    }
}

TEST_F(BookingDetailViews, CommentsInParisTimeAndObservationsDecoded)
{
    Answers answers;
    QJsonObject booking = answers.booking[u"booking"].toObject();
    booking.insert("observations", "Groupe &amp; animateur &#233;tudiant");
    answers.booking.insert("booking", booking);
    QJsonObject order = answers.order[u"order"].toObject();
    order.insert("observations", "Chaises &lt;hautes&gt;");
    answers.order.insert("order", order);
    // 08:05 UTC on a summer day is 10:05 in Paris.
    answers.comments = QJsonArray{json(R"J({"message": "Rappelé", "created_on": "2026-07-14T08:05:00.000Z",
        "sender": {"color": "rgb(225, 29, 72)", "user": {"name": {"full": "Claire Martin"}}}})J")};
    auto view = detail(answers);
    EXPECT_EQ(text(view.get(), u"bookingObservations"_s), u"Groupe & animateur étudiant"_s);
    EXPECT_EQ(text(view.get(), u"orderObservations"_s), u"Chaises <hautes>"_s);
    EXPECT_EQ(child(view.get(), u"publicObservationsTitle"_s), nullptr);
    auto* comments = child<QListView>(view.get(), u"commentList"_s);
    ASSERT_TRUE(comments);
    ASSERT_EQ(comments->model()->rowCount(), 1);
    EXPECT_EQ(comments->model()->index(0, 0).data().toString(), u"Rappelé"_s);
    const QString header = comments->model()->index(0, 0).data(booking_blocks::kCommentHeaderRole).toString();
    EXPECT_TRUE(header.startsWith(u"Claire Martin Le "_s)) << header.toStdString();
    EXPECT_TRUE(header.contains(u"10:05"_s)) << header.toStdString();
    EXPECT_FALSE(header.contains(u"8:05"_s)) << header.toStdString();
}

TEST_F(BookingDetailViews, SessionFiguresAndObservationTitlesOfWhatTheAnswersHold)
{
    // No success and no rating in the session: "no" and 0 %; seeded ones: "yes" and 100 %.
    const struct
    {
        QJsonObject session;
        QString success;
        QString rating;
    } sessions[] = {
        {json(R"({"time": 0})"), i18n(u"general.no"_s), u"0%"_s},
        {json(R"({"time": 0, "success": true, "rating_game_master": true})"), i18n(u"general.yes"_s), u"100%"_s},
        {json(R"({"time": 0, "success": "true", "rating_game_master": 1})"), i18n(u"general.no"_s), u"0%"_s}};
    for (const auto& c : sessions) {
        Answers answers;
        QJsonObject booking = answers.booking[u"booking"].toObject();
        booking.insert("session", c.session);
        answers.booking.insert("booking", booking);
        auto view = detail(answers);
        EXPECT_EQ(text(view.get(), u"sessionSuccessValue"_s), c.success) << QJsonDocument(c.session).toJson().data();
        EXPECT_EQ(text(view.get(), u"sessionRatingValue"_s), c.rating) << QJsonDocument(c.session).toJson().data();
    }

    // The order's observations alone: under their own title, not the booking's "comments".
    Answers answers;
    QJsonObject order = answers.order[u"order"].toObject();
    order.insert("observations", "Allergie aux arachides");
    answers.order.insert("order", order);
    auto view = detail(answers);
    EXPECT_EQ(child(view.get(), u"bookingObservationsTitle"_s), nullptr);
    EXPECT_EQ(text(view.get(), u"orderObservationsTitle"_s), i18n(u"order.fields.observations"_s));
    EXPECT_EQ(text(view.get(), u"orderObservations"_s), u"Allergie aux arachides"_s);
}

// The phone's panels start collapsed; a tap opens one from nothing to its full height in 200 ms by its
// maximum height, and a second tap closes it the same way. Waited for on the animation's end.
TEST_F(BookingDetailViews, APhonePanelOpensFromNothingToItsFullHeightAndClosesAgain)
{
    setBookingDetailSource([answers = Answers()](QJsonObject slot, BookingDetailSources sources) {
        return ready(bookingDetailOf(slot, {answers.booking, answers.order, answers.comments}, sources));
    });
    phone::DialogBookingSlotData view(QJsonObject{{"booking", QJsonObject{{"_id", "b1"}}}, {"startTime", ""}});
    view.resize(400, 900);
    view.show();
    ASSERT_TRUE(testenv::waitFor([&] { return view.model()->status() == BookingDetailModel::Status::Loaded; }));
    const QList<QWidget*> bodies = view.findChildren<QWidget*>(u"panelBody"_s);
    ASSERT_EQ(bodies.size(), 6);
    for (QWidget* body : bodies)
        EXPECT_TRUE(body->isHidden());

    QWidget* participants = bodies[0];
    auto* expansion = participants->findChild<QPropertyAnimation*>(u"panelExpansion"_s);
    ASSERT_TRUE(expansion);
    EXPECT_EQ(expansion->targetObject(), participants);
    EXPECT_EQ(expansion->propertyName(), QByteArray("maximumHeight"));
    EXPECT_EQ(expansion->duration(), 200);

    QTest::mouseClick(view.findChildren<QPushButton*>(u"panelHeader"_s)[0], Qt::LeftButton);
    EXPECT_EQ(view.expanded()[0], true);
    EXPECT_FALSE(participants->isHidden());
    EXPECT_EQ(participants->maximumHeight(), 0) << "starts collapsed";
    EXPECT_EQ(expansion->state(), QAbstractAnimation::Running);
    // Two places, two rows 80 high, in the body's margins.
    const int full = participants->sizeHint().height();
    EXPECT_EQ(full, 2 * 80 + 16);
    EXPECT_EQ(expansion->endValue().toInt(), full);
    ASSERT_TRUE(testenv::waitFor([&] { return expansion->state() == QAbstractAnimation::Stopped; }));
    testenv::processEvents();
    EXPECT_EQ(participants->height(), full);
    EXPECT_EQ(participants->maximumHeight(), QWIDGETSIZE_MAX) << "free once open";

    view.toggle(0);
    EXPECT_EQ(expansion->startValue().toInt(), full);
    EXPECT_EQ(expansion->endValue().toInt(), 0);
    EXPECT_FALSE(participants->isHidden()) << "closing, still seen";
    ASSERT_TRUE(testenv::waitFor([&] { return expansion->state() == QAbstractAnimation::Stopped; }));
    EXPECT_TRUE(participants->isHidden());
    EXPECT_EQ(participants->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_EQ(view.expanded(), QList<bool>(6, false));
    ASSERT_TRUE(testenv::waitFor([&] { return !view.model()->busy(); }));
}

TEST(BookingDetailBlocks, ACheckInReadyParticipantEndsWithTheLightSignatureGlyph)
{
    ASSERT_TRUE(theme::loadFonts());
    const struct
    {
        const char* entry;
        bool marked;
    } cases[] = {
        {R"({"given_name": "Zoé", "is_checkin_ready": true})", true},
        {R"({"given_name": "Zoé", "is_checkin_ready": false})", false},
        {R"({"given_name": "Zoé", "is_checkin_ready": "true"})", false},
        {R"({"given_name": "Zoé", "is_checkin_ready": 1})", false},
        {R"({"given_name": "Zoé"})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(booking_blocks::participantCheckMark(json(c.entry)),
                  c.marked ? QString::fromUcs4(U"\U0000F5B7") : QString())
            << c.entry;
    // The bundled font answers the light family and draws that code point.
    const QFontMetrics light(theme::iconFont(14, QString::fromLatin1(theme::kLightFamily)));
    EXPECT_TRUE(light.inFontUcs4(0xF5B7));
}

TEST(BookingDetailBlocks, TheCommentListIsAsTallAsItsRowsAtItsWidthAndFollowsAChangedComment)
{
    ASSERT_TRUE(theme::loadFonts());
    const auto comment = [](const QString& message) {
        return QJsonObject{
            {"message", message},
            {"sender", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Claire Martin"}}}}}}}};
    };
    BookingDetailData data;
    data.comments = QJsonArray{comment(u"Vu"_s), comment(u"Rappelé"_s)};
    // In a column that ends with a stretch, as the detail's are.
    QWidget column;
    auto* stack = new QVBoxLayout(&column);
    stack->addWidget(booking_blocks::comments(data));
    stack->addStretch();
    auto* list = column.findChild<QListView*>(u"commentList"_s);
    ASSERT_TRUE(list);
    auto* model = qobject_cast<JsonListModel*>(list->model());
    ASSERT_TRUE(model);
    ASSERT_TRUE(list->hasHeightForWidth());
    const int short600 = list->heightForWidth(600);
    EXPECT_GE(short600, 2 * 35 + 8) << "two rows, each at least its writer's square, 8 apart";
    EXPECT_EQ(list->heightForWidth(300), short600) << "one-line comments do not grow in a narrower column";

    // The second comment becomes long: measured again, it wraps at 600 and more at 200, and a width
    // asked again gives its height again.
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << u"mot%1"_s.arg(i);
    model->setRecords(QJsonArray{comment(u"Vu"_s), comment(words.join(u' '))});
    const int long600 = list->heightForWidth(600);
    EXPECT_GT(long600, short600);
    EXPECT_GT(list->heightForWidth(200), long600);
    EXPECT_EQ(list->heightForWidth(600), long600);
    EXPECT_EQ(list->heightForWidth(5000), short600) << "unwrapped on one line when the width allows";

    // Widths asked in turns, as a column being sized asks them: each gives what a list measuring at
    // that width alone gives, on every turn.
    const QList<int> widths{200, 250, 300, 230, 600};
    QList<int> alone;
    for (int width : widths) {
        QWidget fresh;
        auto* freshStack = new QVBoxLayout(&fresh);
        BookingDetailData longData;
        longData.comments = QJsonArray{comment(u"Vu"_s), comment(words.join(u' '))};
        freshStack->addWidget(booking_blocks::comments(longData));
        alone << fresh.findChild<QListView*>(u"commentList"_s)->heightForWidth(width);
    }
    for (int turn = 0; turn < 3; ++turn)
        for (qsizetype i = 0; i < widths.size(); ++i)
            EXPECT_EQ(list->heightForWidth(widths[i]), alone[i]) << "width " << widths[i] << ", turn " << turn;
    EXPECT_GT(alone[0], alone[4]);
    // The comment changes back: no width keeps the long text's height.
    model->setRecords(QJsonArray{comment(u"Vu"_s), comment(u"Rappelé"_s)});
    for (int width : widths)
        EXPECT_EQ(list->heightForWidth(width), short600) << "width " << width;
    model->setRecords(QJsonArray{comment(u"Vu"_s), comment(words.join(u' '))});

    // Laid out in its column, the list takes that height at the width it is given.
    column.resize(400, 2000);
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
    EXPECT_EQ(list->height(), list->heightForWidth(list->width()));
    EXPECT_GT(list->height(), short600);
}

TEST(BookingDetailBlocks, ATextCellMeasuresAndPaintsAsTheColumnOfLabelsItStandsFor)
{
    ASSERT_TRUE(theme::loadFonts());
    kit_test::ThemeApplied themed;
    const struct
    {
        const char* what;
        QString first;
        QString second;
        int firstSize;
        int secondSize;
        bool wrap;
        bool centred;
        int spacing;
        int maximumHeight;
        QSize size;
    } cases[] = {
        {"a header's value over its caption",
         u"231,50 €"_s,
         u"RESTE À PAYER"_s,
         24,
         12,
         false,
         true,
         2,
         QWIDGETSIZE_MAX,
         {200, 80}},
        {"a session figure whose caption wraps",
         u"Note maître du jeu"_s,
         u"100%"_s,
         12,
         18,
         true,
         false,
         4,
         QWIDGETSIZE_MAX,
         {90, 60}},
        {"a category counter whose long name stops at its maximum height",
         u"Enfants de moins de douze ans accompagnés d'un adulte"_s,
         u"4"_s,
         12,
         22,
         true,
         true,
         0,
         36,
         {90, 100}},
    };
    for (const auto& c : cases) {
        QWidget labels;
        QLabel* first = ui::label(c.first, ui::TextRole::Muted,
                                  {.alignment = Qt::AlignCenter, .pixelSize = c.firstSize, .wordWrap = c.wrap});
        first->setMaximumHeight(c.maximumHeight);
        QLabel* second = ui::label(c.second, ui::TextRole::Body,
                                   {.alignment = Qt::AlignCenter, .pixelSize = c.secondSize, .wordWrap = c.wrap});
        labels.setLayout(c.centred ? ui::vbox({ui::stretch(), first, second, ui::stretch()}, {.spacing = c.spacing})
                                   : ui::vbox({first, second}, {.spacing = c.spacing}));
        booking_blocks::TextCell cell(u"cell"_s,
                                      {{.name = u"first"_s,
                                        .text = c.first,
                                        .font = theme::font(c.firstSize),
                                        .color = theme::color(app_colors::whiteOpacity75),
                                        .wrap = c.wrap,
                                        .maximumHeight = c.maximumHeight},
                                       {.name = u"second"_s,
                                        .text = c.second,
                                        .font = theme::font(c.secondSize),
                                        .color = theme::color(app_colors::white),
                                        .wrap = c.wrap}},
                                      {.centred = c.centred, .spacing = c.spacing});

        EXPECT_EQ(cell.sizeHint(), labels.sizeHint()) << c.what;
        EXPECT_EQ(cell.minimumSizeHint(), labels.minimumSizeHint()) << c.what;
        EXPECT_EQ(cell.hasHeightForWidth(), labels.hasHeightForWidth()) << c.what;
        for (int width : {40, 90, 200, 90})
            EXPECT_EQ(cell.heightForWidth(width), labels.heightForWidth(width)) << c.what << " at " << width;
        const auto picture = [&](QWidget& widget) {
            widget.resize(c.size);
            widget.layout()->activate();
            QImage image(c.size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            widget.render(&image, {}, {}, QWidget::DrawChildren);
            return image;
        };
        EXPECT_TRUE(picture(cell) == picture(labels)) << c.what;

        // The texts stay readable: by part, and together as the cell's accessible name.
        EXPECT_EQ(cell.text(u"first"_s), c.first);
        EXPECT_EQ(cell.text(u"second"_s), c.second);
        EXPECT_TRUE(cell.text(u"third"_s).isNull());
        EXPECT_EQ(cell.accessibleName(), c.first + u' ' + c.second);
        EXPECT_EQ(booking_blocks::TextCell::holding(&cell, u"second"_s), &cell);
        EXPECT_EQ(booking_blocks::TextCell::holding(&labels, u"second"_s), nullptr);
    }
}
