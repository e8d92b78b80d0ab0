#include "ui/common/dialog_header.h"

#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

QPushButton* closeButton(const QString& objectName, int iconPixelSize, int side)
{
    auto* close = new QPushButton(app_icons::glyph(icons::close));
    close->setObjectName(objectName);
    close->setFont(theme::iconFont(iconPixelSize));
    close->setFixedSize(side, side);
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    return close;
}

QHBoxLayout* dialogHeader(Item title, QPushButton* close, DialogHeaderOptions options)
{
    title.stretch = 1;
    const Item cross(close, 0, options.closeAlignment);
    std::vector<Item> items;
    if (options.centred) {
        const Item balance = space(close->minimumWidth());
        items =
            options.closeFirst ? std::vector<Item>{cross, title, balance} : std::vector<Item>{balance, title, cross};
    } else {
        if (options.closeFirst)
            items.push_back(cross);
        items.push_back(title);
        items.insert(items.end(), options.extras.begin(), options.extras.end());
        items.push_back(stretch(1));
        if (!options.closeFirst)
            items.push_back(cross);
    }
    return hbox(items, {.spacing = options.spacing});
}

} // namespace ui
