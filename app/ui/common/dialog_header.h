#pragma once
// The one header of the dialogs and sheets that draw their own: a title, controls beside it, and the
// close cross. The cross is the kit's; what it closes is the caller's to connect.
//
//     auto* close = ui::closeButton(u"flowsClose"_s);
//     header->setLayout(ui::dialogHeader(title, close, {.extras = {m_dayHeader}, .spacing = 8}));
//     box->addLayout(ui::dialogHeader(title, close, {.centred = true})); // title centred, cross right

#include "ui/common/layout.h"

#include <QString>

#include <vector>

class QHBoxLayout;
class QPushButton;

namespace ui {

// The close cross: a flat square button of `side` pixels with the icon at `iconPixelSize`.
QPushButton* closeButton(const QString& objectName, int iconPixelSize = 22, int side = 48);

struct DialogHeaderOptions
{
    // The title centred across the header: a space as wide as the cross balances it on the other side.
    bool centred = false;
    // The cross at the left (the edit sheets), else at the right.
    bool closeFirst = false;
    // Beside the title, then a stretch before the cross (headers that are not centred).
    std::vector<Item> extras;
    Qt::Alignment closeAlignment = {};
    int spacing = 0;
};

// The title (a label, or a layout of title and summary) takes the free width.
QHBoxLayout* dialogHeader(Item title, QPushButton* close, DialogHeaderOptions options = {});

} // namespace ui
