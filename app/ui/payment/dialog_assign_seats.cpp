#include "ui/payment/dialog_assign_seats.h"

#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QGridLayout>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QWidget* seatKeys(int maximum, int current, std::function<void(int)> onPick)
{
    auto* keys = new QWidget;
    keys->setObjectName(u"seatKeys"_s);
    auto* grid = new QGridLayout(keys);
    grid->setSpacing(8);
    grid->setContentsMargins(0, 0, 0, 0);
    constexpr int kColumns = 5;
    for (int n = 1; n <= maximum; ++n) {
        auto* key = new QPushButton(QString::number(n));
        key->setObjectName(u"seat_"_s + QString::number(n));
        key->setMinimumSize(64, 56);
        key->setFont(theme::font(20, QFont::DemiBold));
        ui::setButtonColors(key, n == current ? app_colors::primary : tw_colors::grey700, 0xFFFFFFFF);
        QObject::connect(key, &QPushButton::clicked, keys, [onPick, n] { onPick(n); });
        grid->addWidget(key, (n - 1) / kColumns, (n - 1) % kColumns);
    }
    if (maximum <= 0)
        grid->addWidget(ui::label(u"0"_s, ui::TextRole::Muted, {.alignment = Qt::AlignCenter}), 0, 0);
    return keys;
}

} // namespace

DialogAssignSeats::DialogAssignSeats(int maximum, int current, QWidget* parent)
    : SuperDialog({.width = 420,
                   .title = SuperDialog::titleLabel(i18n(u"order.seats"_s)),
                   .content = nullptr,
                   .showValidate = false},
                  parent)
{
    setObjectName(u"dialogAssignSeats"_s);
    QPointer<DialogAssignSeats> self(this);
    QWidget* keys = seatKeys(maximum, current, [self](int n) {
        if (!self)
            return;
        self->m_picked = n;
        self->accept();
    });
    // The frame's content box is empty: the keys go into it.
    if (auto* box = findChild<QWidget*>(u"contentBox"_s); box && box->layout())
        box->layout()->addWidget(keys);
}

QCoro::Task<std::optional<int>> DialogAssignSeats::ask(int maximum, int current)
{
    auto* dialog = new DialogAssignSeats(maximum, current, hostWindow());
    const auto read = [dialog] { return dialog->picked(); };
    const std::optional<std::optional<int>> picked = co_await ui::ask(dialog, read);
    co_return picked ? *picked : std::nullopt;
}
