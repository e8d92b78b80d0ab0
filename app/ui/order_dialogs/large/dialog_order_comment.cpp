#include "ui/order_dialogs/dialog_order_comment.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

namespace large {

// The tab list on the left third, the chosen tab on the right two thirds; only the thread's area waits
// for it, and it loads each time its tab is chosen.
DialogOrderComment::DialogOrderComment(QJsonObject order, QWidget* parent)
    : DialogOrderCommentBase(std::move(order), 0.99, parent)
{
    const Parts& p = parts();
    auto* stack = new QStackedWidget;
    stack->setObjectName(QStringLiteral("commentPages"));
    std::vector<ui::Item> list;
    for (const auto& tab : state()->tabs()) {
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("commentTab_") + tab.tab);
        button->setMinimumHeight(56);
        QWidget* header = tabHeader(tab);
        button->setLayout(ui::hbox({ui::stretch(), header, ui::stretch()}));
        connect(button, &QPushButton::clicked, this, [this, key = tab.tab] { state()->setActiveTab(key); });
        m_tabButtons.insert(tab.tab, button);
        list.emplace_back(button);
        auto* scroll = ui::scrollArea(p.pages.value(tab.tab), {.touch = false});
        stack->addWidget(scroll);
    }
    list.push_back(ui::stretch());
    m_title = ui::label(QString(), ui::TextRole::Title,
                        {.objectName = QStringLiteral("commentActiveTitle"), .pixelSize = 26});
    p.content->setLayout(
        ui::vbox({ui::space(24),
                  ui::Item(ui::hbox({ui::Item(ui::vbox(list, {.spacing = 6}), 1), ui::divider(Qt::Vertical),
                                     ui::Item(ui::vbox({m_title, ui::Item(stack, 1)}, {.spacing = 12}), 2)},
                                    {.margins = {16, 0, 16, 0}, .spacing = 16}),
                           1),
                  ui::Item(p.close, 0, Qt::AlignRight)},
                 {.margins = {0, 0, 16, 16}, .spacing = 12}));
    const auto show = [this, stack] {
        int index = 0;
        for (const auto& tab : state()->tabs()) {
            if (tab.tab == state()->activeTab()) {
                stack->setCurrentIndex(index);
                m_title->setText(i18n(tab.titleKey));
            }
            ++index;
        }
        refreshTabs();
    };
    connect(state(), &DialogOrderCommentState::changed, this, show);
    show();
}

void DialogOrderComment::refreshTabs()
{
    for (auto it = m_tabButtons.cbegin(); it != m_tabButtons.cend(); ++it) {
        const bool active = it.key() == state()->activeTab();
        ui::setButtonColors(it.value(), active ? tw_colors::grey700 : app_colors::transparent,
                            active ? app_colors::primary : app_colors::white);
    }
}

} // namespace large
