#include "ui/split/helper_sheets.h"

#include "core/i18n.h"
#include "ui/common/app_icons.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"
#include "ui/split/split_tools.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Dismissed with this result when the shares were computed (0 is the close control's).
constexpr int kSharesComputed = 2;

// A sheet as tall as most of the window: the tools need their keys and lists in full.
BottomSheet* tallSheet(QWidget* content)
{
    QWidget* window = hostWindow();
    content->setMinimumHeight(window ? window->height() * 9 / 10 - 24 : 600);
    return new BottomSheet(content, window);
}

QWidget* toolFor(const QString& road, std::function<void(QList<qint64>)> onShares)
{
    if (road == u"shares")
        return new Shares(std::move(onShares));
    if (road == u"lines")
        return new Lines;
    if (road == u"calculator")
        return new Calculator;
    return nullptr;
}

} // namespace

BottomSheet* helperToolSheet(const QString& road, std::function<void(QList<qint64>)> onShares)
{
    QWidget* tool = toolFor(road, std::move(onShares));
    if (!tool)
        return nullptr;
    auto* content = new QWidget;
    content->setObjectName(u"helperSheet_"_s + road);
    content->setLayout(ui::vbox({ui::hbox({ui::stretch(), BottomSheet::closeControl(content)}), {tool, 1}},
                                {.margins = {12, 8, 12, 12}, .spacing = 4}));
    return tallSheet(content);
}

BottomSheet* sharesListSheet(const QList<qint64>& shares)
{
    auto* content = new QWidget;
    content->setObjectName(u"helperSheet_sharesList"_s);
    auto* title =
        ui::label(i18nPlural(u"payment.number_shares"_s, shares.size(), {{u"count"_s, QString::number(shares.size())}}),
                  ui::TextRole::Title, {.objectName = u"sharesSheetTitle"_s, .pixelSize = 20});
    // The phone list stays open after the last share: there is nothing to do then but close it.
    auto* list = new phone::SharesDrawer(shares, [] {});
    content->setLayout(ui::vbox({ui::hbox({{title, 1}, BottomSheet::closeControl(content)}), {list, 1}},
                                {.margins = {12, 8, 12, 12}, .spacing = 4}));
    return tallSheet(content);
}

QCoro::Task<void> openPaymentHelperSheet(QString road)
{
    // The tool only calls back while its sheet is open, that is while this waits for it: the answer
    // and the sheet can stay in this frame.
    QPointer<BottomSheet> sheet;
    QList<qint64> computed;
    sheet = helperToolSheet(road, [&sheet, &computed](QList<qint64> shares) {
        computed = std::move(shares);
        if (sheet)
            sheet->dismiss(kSharesComputed);
    });
    if (!sheet)
        co_return;
    const int result = co_await showBottomSheet(sheet);
    if (result != kSharesComputed)
        co_return;
    co_await showBottomSheet(sharesListSheet(computed));
}
