#include "ui/order_dialogs/dialog_order_comment.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/touch_scroll.h"

#include <QPushButton>
#include <QScrollArea>

namespace phone {

// The whole screen: the three tabs one under the other in a scrolling column, shown once the thread
// has loaded (a loader until then, and no close button: a tap outside still closes).
DialogOrderComment::DialogOrderComment(QJsonObject order, QWidget* parent)
    : DialogOrderCommentBase(std::move(order), 1.0, parent)
{
    const Parts& p = parts();
    auto* column = new QWidget;
    auto* box = ui::vbox({}, {.margins = {16, 16, 16, 16}, .spacing = 12});
    for (const auto& tab : state()->tabs())
        ui::addItems(box, {tabHeader(tab), p.pages.value(tab.tab)});
    box->addStretch();
    column->setLayout(box);
    auto* scroll = ui::scrollArea(column, {.objectName = QStringLiteral("commentsColumn")});
    auto* waiting = new Loader;
    waiting->setObjectName(QStringLiteral("commentsWaiting"));
    p.content->setLayout(ui::vbox({waiting, ui::Item(scroll, 1), ui::Item(p.close, 0, Qt::AlignRight)},
                                  {.margins = {0, 0, 12, 12}, .spacing = 8}));
    const auto wait = [this, scroll, waiting] {
        const bool loaded = state()->comments().has_value();
        waiting->setVisible(!loaded);
        scroll->setVisible(loaded);
        parts().close->setVisible(loaded);
    };
    connect(state(), &DialogOrderCommentState::changed, this, wait);
    state()->loadComments();
    wait();
}

} // namespace phone
