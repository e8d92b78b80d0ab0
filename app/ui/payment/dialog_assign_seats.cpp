#include "ui/payment/dialog_assign_seats.h"

#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

// The content box: 30 % of the screen wide and half of it high, never too small for three cells.
QSize contentSize()
{
    return DialogSize{.width = {.share = 0.3, .atLeast = 240}, .height = {.share = 0.5, .atLeast = 240}}.of(
        SuperDialog::screenSize());
}

SuperDialogOptions seatOptions(const QSize& content)
{
    SuperDialogOptions options;
    options.width = content.width();
    options.height = content.height();
    options.title = SuperDialog::titleLabel(i18n(u"order.number_of_seats"_s));
    // The close and validate buttons keep their plain closing: a count is chosen only by a tap on it.
    return options;
}

} // namespace

DialogAssignSeats::DialogAssignSeats(int maximum, int current, QWidget* parent)
    : DialogAssignSeats(std::max(0, maximum), current, contentSize(), parent)
{}

DialogAssignSeats::DialogAssignSeats(int maximum, int current, QSize content, QWidget* parent)
    : SuperDialog(seatOptions(content), parent)
{
    setObjectName(u"dialogAssignSeats"_s);
    auto* cells = new QWidget;
    cells->setObjectName(u"seatCells"_s);
    auto* grid = new QGridLayout(cells);
    grid->setSpacing(kSpacing);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Square cells sharing the width; when they run past the height the thin bar takes its share.
    const int rows = (maximum + kColumns - 1) / kColumns;
    int side = (content.width() - (kColumns - 1) * kSpacing) / kColumns;
    if (rows * side + (rows - 1) * kSpacing > content.height())
        side = (content.width() - (kColumns - 1) * kSpacing - 6) / kColumns;
    for (int n = 1; n <= maximum; ++n) {
        auto* cell = new QPushButton(QString::number(n));
        cell->setObjectName(u"seat_"_s + QString::number(n));
        cell->setFixedSize(side, side);
        cell->setAutoDefault(false);
        cell->setCursor(Qt::PointingHandCursor);
        ui::setButtonColors(cell, n == current ? app_colors::primary : tw_colors::grey700, app_colors::white,
                            {.padding = 10, .pixelSize = 22, .fontWeight = 600});
        connect(cell, &QPushButton::clicked, this, [this, n] {
            Q_EMIT answered(n);
            accept();
        });
        grid->addWidget(cell, (n - 1) / kColumns, (n - 1) % kColumns);
    }
    QScrollArea* area =
        ui::scrollArea(cells, {.objectName = u"seatGrid"_s, .horizontal = Qt::ScrollBarAlwaysOff, .bare = true});
    if (auto* box = findChild<QWidget*>(u"contentBox"_s); box && box->layout())
        box->layout()->addWidget(area);
}

QCoro::Task<std::optional<int>> DialogAssignSeats::ask(int maximum, int current)
{
    // ui::ask completes after the dialog has closed: what the caller does next (the order screen it
    // opens) replaces the screen below, not the dialog.
    auto* dialog = new DialogAssignSeats(maximum, current, hostWindow());
    const std::optional<int> seats = co_await ui::ask(dialog);
    co_return seats;
}
