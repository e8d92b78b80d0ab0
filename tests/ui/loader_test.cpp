// The still loading glyph.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "ui/common/icon_font_awesome.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace kit_test;

TEST(Loader, CentredAcrossTheWidth)
{
    QWidget parent;
    auto* loader = new Loader(38, &parent);
    parent.setLayout(ui::vbox({loader}));
    parent.resize(400, 100);
    parent.show();
    const auto* icon = loader->findChild<IconFontAwesome*>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->icon(), Loader::kGlyph);
    EXPECT_NEAR(icon->mapTo(&parent, icon->rect().center()).x(), 200, 2);
}

} // namespace
