#include "ui/common/loader.h"

#include "ui/common/icon_font_awesome.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"

Loader::Loader(int size, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loader"));
    auto* icon = new IconFontAwesome(kGlyph, QString::fromLatin1(theme::kLightFamily), size, this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    setLayout(ui::hbox({ui::stretch(), icon, ui::stretch()}));
}
