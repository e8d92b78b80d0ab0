// The icon font glyph widget.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "ui/common/app_icons.h"
#include "ui/common/icon_font_awesome.h"

#include <QImage>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace kit_test;

TEST(IconFontAwesome, GlyphIsNeverClipped)
{
    IconFontAwesome icon(*app_icons::solid(u"truckFast"), 0xFFFFFFFF, QString::fromLatin1(theme::kLightFamily), 38);
    icon.resize(icon.sizeHint());
    QImage image(icon.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    icon.render(&image, {}, {}, QWidget::DrawChildren); // no window background: ink only

    int ink = 0;
    bool inkOnEdge = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 64)
                continue;
            ++ink;
            inkOnEdge |= x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
        }
    EXPECT_GT(ink, 100); // the glyph itself, not a missing-glyph box of a fallback font
    EXPECT_FALSE(inkOnEdge);
}

} // namespace
