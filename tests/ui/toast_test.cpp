// Toasts in the middle of the window.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "ui/common/toast_host.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace kit_test;

TEST(ToastHost, ToastsStackAndLeaveOnTheirOwn)
{
    QWidget window;
    window.resize(800, 600);
    ToastHost toasts(&window);
    toasts.setAnimationDuration(0);
    window.show();

    toasts.showToast(QStringLiteral("one"), 100);
    toasts.showToast(QStringLiteral("<i>two</i>"), 400);
    EXPECT_EQ(toasts.texts(), QStringList({"one", "<i>two</i>"}));
    EXPECT_NEAR(toasts.geometry().center().y(), window.rect().center().y(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return toasts.texts() == QStringList{"<i>two</i>"}; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toasts.texts().isEmpty() && !toasts.isVisible(); }, 3000));
}

} // namespace
