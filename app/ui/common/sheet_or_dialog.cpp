#include "ui/common/sheet_or_dialog.h"

namespace ui {

BottomSheet* phoneSheet(QWidget* content, SheetHeight height)
{
    auto* sheet = new BottomSheet(content, hostWindow());
    if (height == SheetHeight::Window) {
        // The strip every sheet leaves above it.
        constexpr int kStrip = 40;
        if (QWidget* window = hostWindow())
            content->setMinimumHeight(window->height() - kStrip);
    }
    sheet->setDismissible(true);
    return sheet;
}

} // namespace ui
