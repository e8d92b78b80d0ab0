#pragma once
// The openers whose phone twin is the content of a bottom sheet and whose large twin is a dialog:
//
//     const std::optional<QJsonObject> body = co_await ui::askSheetOrDialog<phone::DialogProductScan,
//                                                                           large::DialogProductScan>(
//         ui::SheetHeight::Window, std::move(product));
//
// On the phone, `Content` is made of the shared arguments and put in a bottom sheet that a tap above
// it closes; on the large layout, `Dialog` is made of the same arguments and the host window, and
// opens over it. On a model without a layout nothing opens. Twins that are both dialogs open with
// showDialogByLayout (ui/common/by_layout.h).

#include "core/device.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"

#include <QCoroTask>

#include <optional>
#include <utility>

namespace ui {

// How tall the phone's sheet is: as its content asks, or the whole window less the strip every sheet
// leaves above it.
enum class SheetHeight { Content, Window };

// The phone's dismissible sheet over the host window, holding `content`.
BottomSheet* phoneSheet(QWidget* content, SheetHeight height);

// Opens the layout's twin and completes once it has closed: with the answer the twin emitted
// (`answered(const Answer&)`, the same type on both), or nothing.
template <typename Content, typename Dialog, typename... Args>
QCoro::Task<std::optional<AnswerOf<Dialog>>> askSheetOrDialog(SheetHeight height, Args... args)
{
    std::optional<AnswerOf<Dialog>> answer;
    const Layout layout = currentLayout();
    if (layout == Layout::Phone) {
        auto* content = new Content(std::move(args)...);
        answer = co_await ask(phoneSheet(content, height), content);
    } else if (layout == Layout::Large) {
        answer = co_await ask(new Dialog(std::move(args)..., hostWindow()));
    }
    co_return answer;
}

// Opens the layout's twin and completes once it has closed.
template <typename Content, typename Dialog, typename... Args>
QCoro::Task<void> presentSheetOrDialog(SheetHeight height, Args... args)
{
    const Layout layout = currentLayout();
    if (layout == Layout::Phone)
        co_await showBottomSheet(phoneSheet(new Content(std::move(args)...), height));
    else if (layout == Layout::Large)
        co_await showDialog(new Dialog(std::move(args)..., hostWindow()));
}

} // namespace ui
