// The dialog frame and the dialog host: buttons, results, blur and titles.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "ui/common/dialog_host.h"
#include "ui/common/super_dialog.h"

#include <QBackingStore>
#include <QGraphicsBlurEffect>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace {

using namespace kit_test;

struct ButtonRowCase
{
    const char* label;
    bool showActions;
    bool showClose;
    bool showValidate;
    QString extraPlace;
    QStringList expected;
};

void PrintTo(const ButtonRowCase& c, std::ostream* os) { *os << c.label; }

class SuperDialogRowTest : public testing::TestWithParam<ButtonRowCase>
{};

TEST_P(SuperDialogRowTest, ButtonsInTheirOrder)
{
    const ButtonRowCase& c = GetParam();
    auto* extra1 = new QPushButton(QStringLiteral("A"));
    extra1->setObjectName(QStringLiteral("extra1"));
    auto* extra2 = new QPushButton(QStringLiteral("B"));
    extra2->setObjectName(QStringLiteral("extra2"));
    SuperDialog dialog({.content = new QLabel(QStringLiteral("body")),
                        .showActions = c.showActions,
                        .showClose = c.showClose,
                        .showValidate = c.showValidate,
                        .extraButtons = {extra1, extra2},
                        .extraPlace = c.extraPlace});
    dialog.show();

    QList<QPushButton*> visible;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->isVisible())
            visible.append(b);
    const auto* actions = dialog.findChild<QWidget*>(QStringLiteral("actions"));
    QStringList order = actions ? layoutNames(actions->layout()) : QStringList();
    EXPECT_EQ(order, c.expected) << c.label;
    EXPECT_EQ(visible.size(), c.expected.size()) << c.label << " " << namesOf(visible).join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SuperDialogRowTest,
    testing::Values(ButtonRowCase{"no row whatever the flags", false, true, true, QStringLiteral("after"), {}},
                    ButtonRowCase{"extras before",
                                  true,
                                  true,
                                  true,
                                  QStringLiteral("before"),
                                  {"closeButton", "extra1", "extra2", "validateButton"}},
                    ButtonRowCase{"extras after",
                                  true,
                                  true,
                                  true,
                                  QStringLiteral("after"),
                                  {"closeButton", "validateButton", "extra1", "extra2"}},
                    ButtonRowCase{"validate only",
                                  true,
                                  false,
                                  true,
                                  QStringLiteral("after"),
                                  {"validateButton", "extra1", "extra2"}},
                    ButtonRowCase{"close only, extras before",
                                  true,
                                  true,
                                  false,
                                  QStringLiteral("before"),
                                  {"closeButton", "extra1", "extra2"}}));

TEST(SuperDialog, DefaultLabelsTitleAndContentBox)
{
    auto* title = SuperDialog::titleLabel(QStringLiteral("<b>Quantity</b>"));
    SuperDialog dialog({.width = 300, .height = 200, .title = title, .content = new QLabel(QStringLiteral("x"))});
    dialog.show();
    EXPECT_EQ(dialog.closeButton()->text(), i18n(QStringLiteral("general.close")));
    EXPECT_EQ(dialog.validateButton()->text(), i18n(QStringLiteral("general.validate")));
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("contentBox"))->size(), QSize(300, 200));

    auto* hiddenTitle = SuperDialog::titleLabel(QStringLiteral("hidden"));
    SuperDialog untitled({.showTitle = false, .title = hiddenTitle, .closeLabel = QStringLiteral("No")});
    untitled.show();
    EXPECT_FALSE(hiddenTitle->isVisible());
    EXPECT_EQ(untitled.closeButton()->text(), QStringLiteral("No"));
}

// The size rule gives the pixels the hand-written shares gave, at every window side.
TEST(SuperDialog, ScreenSharesCutAsTheHandWrittenSizes)
{
    struct Case
    {
        const char* name;
        ScreenShare share;
        std::function<int(int)> hand;
    };
    const Case cases[] = {
        {"a double share, cut down", {.share = 0.7}, [](int side) { return int(side * 0.7); }},
        {"a percentage", {.share = 0.3}, [](int side) { return side * 30 / 100; }},
        {"a percentage that 0.7 in floating point misses",
         {.share = 0.7, .exact = true},
         [](int side) { return side * 70 / 100; }},
        {"a percentage less a margin",
         {.share = 0.99, .minus = 48, .exact = true},
         [](int side) { return side * 99 / 100 - 48; }},
        {"to the nearest, less a margin",
         {.share = 0.99, .minus = 40, .nearest = true},
         [](int side) { return qRound(side * 0.99) - 40; }},
        {"with a floor", {.share = 0.3, .atLeast = 340}, [](int side) { return std::max(340, side * 30 / 100); }},
        {"with a ceiling", {.share = 1, .minus = 40, .atMost = 420}, [](int side) { return std::min(side - 40, 420); }},
        {"half, less a margin, with a floor",
         {.share = 0.5, .minus = 48, .atLeast = 320},
         [](int side) { return std::max(320, side / 2 - 48); }},
    };
    for (const Case& c : cases)
        for (int side = 0; side <= 3000; ++side)
            ASSERT_EQ(c.share.of(side), c.hand(side)) << c.name << " at " << side;
    EXPECT_EQ(ScreenShare{}.of(800), -1) << "no share leaves the side to the content";
}

TEST(SuperDialog, TheBoxTakesItsLayoutsShareOfTheWindow)
{
    TempStore store;
    MainWindow main; // 800 x 600
    const SuperDialogOptions options{.height = 90,
                                     .size = DialogSize{.width = {.share = 0.5, .minus = 48}},
                                     .phoneSize = DialogSize::share(0.9)};
    struct Case
    {
        const char* model;
        QSize box;
    };
    const Case cases[] = {{"E800", {352, 90}}, {"A920", {720, 540}}, {"OTHER", {352, 90}}};
    for (const Case& c : cases) {
        configBox().put(QStringLiteral("MODEL"), QString::fromLatin1(c.model));
        EXPECT_EQ(SuperDialog::boxSize(options), c.box) << c.model;
    }
    configBox().put(QStringLiteral("MODEL"), QStringLiteral("E800"));
    SuperDialogOptions shown = options;
    shown.content = new QLabel(QStringLiteral("x"));
    SuperDialog dialog(shown, &main.window);
    dialog.show();
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("contentBox"))->size(), QSize(352, 90));
    EXPECT_EQ(SuperDialog::boxSize({.width = 10}), QSize(10, -1)) << "pixels without a share stay as given";
}

struct ResultCase
{
    const char* button;
    int result;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.button; }

class SuperDialogResultTest : public testing::TestWithParam<ResultCase>
{};

// A button without its own action closes the dialog; the page is blurred only while it is open.
TEST_P(SuperDialogResultTest, ButtonWithoutActionClosesTheDialog)
{
    MainWindow main;
    QPointer<SuperDialog> dialog = new SuperDialog({.content = new QLabel(QStringLiteral("body"))}, &main.window);
    auto task = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_TRUE(qobject_cast<QGraphicsBlurEffect*>(main.page->graphicsEffect()));

    QTimer::singleShot(0, dialog, [&] {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(GetParam().button)), Qt::LeftButton);
    });
    EXPECT_EQ(QCoro::waitFor(task), GetParam().result);
    EXPECT_EQ(main.page->graphicsEffect(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); })); // deleted once closed
}

INSTANTIATE_TEST_SUITE_P(Buttons, SuperDialogResultTest,
                         testing::Values(ResultCase{"closeButton", QDialog::Rejected},
                                         ResultCase{"validateButton", QDialog::Accepted}));

TEST(SuperDialog, OwnActionsRunInsteadOfClosing)
{
    int closes = 0;
    int validates = 0;
    SuperDialog dialog(
        {.dismissible = false, .closeAction = [&] { ++closes; }, .validateAction = [&] { ++validates; }});
    dialog.show();
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.validateButton(), Qt::LeftButton);
    // Escape is a tap outside, not the close button: a dialog that is not dismissible stays.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(validates, 1);
    EXPECT_TRUE(dialog.isVisible());
    // A dismissible one closes with no answer, its close action not run.
    dialog.setDismissible(true);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
}

// A widget of the page that counts its paints: under an open dialog it is painted only when the page
// is rendered again for the blur behind.
class PaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;
    QColor colour = Qt::red;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), colour);
    }
};

// The window's pixel as last painted on its screen (the offscreen platform paints into an image).
QRgb shownPixel(QWidget& window, QPoint at)
{
    const auto* image = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    return image ? image->pixel(at) : 0;
}

// A paint inside a dialog costs only the dialog: the page under it is not rendered and blurred again.
// A change of the page itself still reaches the blurred page shown around the dialog.
TEST(SuperDialog, BlurBehindFollowsThePageAndNotTheDialog)
{
    MainWindow main;
    auto* probe = new PaintCounter(main.page);
    probe->setGeometry(10, 10, 60, 60); // a corner of the page, away from the centred dialog
    probe->show();
    auto* body = new QLabel(QStringLiteral("body"));
    const PaintsOf bodyPaints(body);
    QPointer<SuperDialog> dialog = new SuperDialog({.width = 300, .height = 200, .content = body}, &main.window);
    auto task = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodyPaints.paints > 0; }));
    QTest::qWait(20);
    const QPoint underProbe = probe->mapTo(&main.window, probe->rect().center());
    const QRgb redBlurred = shownPixel(main.window, underProbe);
    EXPECT_GT(qRed(redBlurred), qBlue(redBlurred)) << "the page shows blurred around the dialog";

    const int pageRenders = probe->paints;
    ASSERT_GT(pageRenders, 0);
    for (int i = 0; i < 3; ++i) {
        const int painted = bodyPaints.paints;
        body->update();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bodyPaints.paints > painted; }));
    }
    EXPECT_EQ(probe->paints, pageRenders) << "a paint inside the dialog rendered the page beneath again";
    EXPECT_EQ(shownPixel(main.window, underProbe), redBlurred);

    probe->colour = Qt::blue;
    probe->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe->paints > pageRenders; }));
    QTest::qWait(20);
    const QRgb blueBlurred = shownPixel(main.window, underProbe);
    EXPECT_GT(qBlue(blueBlurred), qRed(blueBlurred)) << "the blurred page did not follow the page";

    dialog->reject();
    QCoro::waitFor(task);
}

TEST(DialogHost, DialogDestroyedBeforeClosingEndsTheWait)
{
    auto* dialog = new SuperDialog({});
    auto task = showDialog(dialog);
    QTimer::singleShot(0, [dialog] { delete dialog; });
    EXPECT_EQ(QCoro::waitFor(task), QDialog::Rejected);
}

} // namespace
