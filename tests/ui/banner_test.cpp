// The banner over the window (or over a dialog that covers the top).
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "ui/common/banner_host.h"
#include "ui/common/dialog_host.h"
#include "ui/common/dialog_layer.h"
#include "ui/common/super_dialog.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace kit_test;

TEST(BannerHost, ShowsAtTheTopCentreAndLetsTapsThrough)
{
    QWidget window;
    window.resize(800, 600);
    BannerHost banner(&window);
    window.show();
    banner.showBanner(QStringLiteral("<b>Saved</b>"), banner_colors::green);

    const auto* label = window.findChild<QLabel*>(QStringLiteral("alertBanner"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(banner.geometry().top(), 20);
    EXPECT_NEAR(banner.geometry().center().x(), window.rect().center().x(), 1);
    EXPECT_TRUE(banner.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(banner.color(), banner_colors::green);
}

TEST(BannerHost, NewBannerReplacesTheShownOneAndGetsItsFullTime)
{
    QWidget window;
    window.resize(800, 600);
    BannerHost banner(&window);
    banner.setAnimationDuration(0);
    banner.setDuration(1000);
    window.show();
    QSignalSpy dismissed(&banner, &BannerHost::dismissed);

    banner.showBanner(QStringLiteral("first"), banner_colors::red);
    QTest::qWait(300);
    banner.showBanner(QStringLiteral("second"), banner_colors::green);

    QList<QLabel*> shown;
    for (QLabel* label : window.findChildren<QLabel*>(QStringLiteral("alertBanner")))
        if (label->isVisible())
            shown.append(label);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->text(), QStringLiteral("second"));
    // The first banner had at most 700 ms left; the second starts its own full time.
    EXPECT_GT(window.findChild<QTimer*>(QStringLiteral("bannerTimer"))->remainingTime(), 800);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !banner.isShowing(); }, 5000));
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(banner.isVisible());
}

// Dialogs open on the window's dim layer: the banner stays in the window, stacked over the layer (a
// dialog opened after it included), and is still shown once the dialogs are gone.
TEST(BannerHost, ShowsOverTheDialogLayer)
{
    MainWindow main;
    BannerHost banner(&main.window);
    banner.setAnimationDuration(0);
    auto* dialog = new SuperDialog({.width = 760, .height = 520}, &main.window);
    auto task = showDialog(dialog);
    DialogLayer* layer = DialogLayer::of(&main.window);
    ASSERT_TRUE(layer->isVisible());

    banner.showBanner(QStringLiteral("Refused"), banner_colors::redAccent);
    EXPECT_EQ(banner.parentWidget(), &main.window);
    EXPECT_TRUE(banner.isVisible());
    auto overLayer = [&] {
        const QObjectList stacked = main.window.children(); // the last is the topmost
        return stacked.indexOf(&banner) > stacked.indexOf(layer);
    };
    EXPECT_TRUE(overLayer());
    auto* second = new SuperDialog({}, &main.window);
    auto secondTask = showDialog(second);
    EXPECT_TRUE(overLayer()) << "a dialog opened while it shows";

    second->reject();
    dialog->reject();
    QCoro::waitFor(secondTask);
    QCoro::waitFor(task);
    EXPECT_EQ(banner.parentWidget(), &main.window);
    EXPECT_TRUE(banner.isVisible());
    EXPECT_TRUE(banner.isShowing());
}

} // namespace
