// The one progress ring: busy (turning while shown) or determinate (an arc over the part done).
#include "support/kit_helpers.h"

#include "core/colors.h"
#include "ui/common/progress_ring.h"
#include "ui/common/theme.h"

#include <QImage>
#include <QtMath>

#include <gtest/gtest.h>

namespace {

// The ring's own pixels on a transparent image (no window background).
QImage ink(ProgressRing& ring)
{
    QImage image(ring.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    ring.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// A point on the ring's line, `degrees` clockwise from twelve o'clock.
QPoint onLine(const ProgressRing& ring, double degrees)
{
    const double radius = (ring.style().diameter - ring.style().lineWidth) / 2.0;
    const double centre = ring.style().diameter / 2.0;
    const double a = qDegreesToRadians(degrees);
    return QPoint(int(centre + radius * std::sin(a)), int(centre - radius * std::cos(a)));
}

TEST(ProgressRing, DeterminateArcCoversThePartDoneClockwiseFromTwelve)
{
    ProgressRing ring(ProgressRing::Mode::Determinate, ProgressRing::medium());
    EXPECT_EQ(ring.sizeHint(), QSize(64, 64));
    ring.resize(ring.sizeHint());
    ring.setValue(0.5);
    ring.show();
    EXPECT_FALSE(ring.turning()) << "a determinate ring stays still";

    QImage image = ink(ring);
    const QColor primary = theme::color(app_colors::primary);
    const QColor track = theme::color(tw_colors::grey700);
    EXPECT_EQ(image.pixelColor(onLine(ring, 45)), primary);
    EXPECT_EQ(image.pixelColor(onLine(ring, 135)), primary);
    EXPECT_EQ(image.pixelColor(onLine(ring, 225)), track);
    EXPECT_EQ(image.pixelColor(onLine(ring, 315)), track);

    ring.setValue(1.7);
    EXPECT_EQ(ring.value(), 1.0);
    image = ink(ring);
    EXPECT_EQ(image.pixelColor(onLine(ring, 315)), primary);
    ring.setValue(-1);
    EXPECT_EQ(ring.value(), 0.0);
    EXPECT_EQ(ink(ring).pixelColor(onLine(ring, 45)), track);
}

TEST(ProgressRing, BusyRingTurnsOnlyWhileShown)
{
    ProgressRing ring(ProgressRing::Mode::Busy, ProgressRing::small());
    ring.resize(ring.sizeHint());
    EXPECT_FALSE(ring.turning()) << "a hidden ring costs no frames";

    // Three quarters drawn from three o'clock anticlockwise; the quarter from three to six is open,
    // and there is no track.
    QImage image = ink(ring);
    EXPECT_EQ(image.pixelColor(onLine(ring, 315)), theme::color(app_colors::primary));
    EXPECT_EQ(image.pixelColor(onLine(ring, 135)).alpha(), 0);

    ring.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ring));
    EXPECT_TRUE(ring.turning());
    const int start = ring.angle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ring.angle() != start; }, 2000));
    ring.hide();
    EXPECT_FALSE(ring.turning());
    const int stopped = ring.angle();
    QTest::qWait(60);
    EXPECT_EQ(ring.angle(), stopped);
}

TEST(ProgressRing, SwitchesBetweenBusyAndDeterminate)
{
    ProgressRing ring(ProgressRing::Mode::Determinate);
    ring.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ring));
    EXPECT_FALSE(ring.turning());
    ring.setMode(ProgressRing::Mode::Busy);
    EXPECT_TRUE(ring.turning());
    ring.setMode(ProgressRing::Mode::Determinate);
    EXPECT_FALSE(ring.turning());
}

} // namespace
