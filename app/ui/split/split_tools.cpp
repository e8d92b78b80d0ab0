#include "ui/split/split_tools.h"

#include "core/i18n.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"

using namespace Qt::StringLiterals;

namespace {

void placeholder(QWidget* host, const QString& title)
{
    host->setLayout(
        ui::vbox({ui::label(title, ui::TextRole::Title, {.alignment = Qt::AlignCenter, .pixelSize = 18}),
                  ui::label(i18n(u"routes.not_available"_s), ui::TextRole::Muted, {.alignment = Qt::AlignCenter}),
                  ui::stretch()},
                 {.margins = {12, 12, 12, 12}, .spacing = 8}));
}

} // namespace

Shares::Shares(std::function<void(QList<qint64>)> onShares, QWidget* parent) : QWidget(parent)
{
    Q_UNUSED(onShares);
    setObjectName(u"shares"_s);
    placeholder(this, u"Equal shares"_s);
}

large::SharesDrawer::SharesDrawer(QList<qint64> shares, std::function<void()> onAllPaid, QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(shares);
    Q_UNUSED(onAllPaid);
    setObjectName(u"sharesDrawer"_s);
    placeholder(this, u"Shares"_s);
}

phone::SharesDrawer::SharesDrawer(QList<qint64> shares, std::function<void()> onAllPaid, QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(shares);
    Q_UNUSED(onAllPaid);
    setObjectName(u"sharesDrawer"_s);
    placeholder(this, u"Shares"_s);
}

Lines::Lines(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"linesTool"_s);
    placeholder(this, u"Pay by lines"_s);
}

Calculator::Calculator(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"calculator"_s);
    placeholder(this, u"Calculator"_s);
}
