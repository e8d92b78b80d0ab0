#include "ui/sending/ship_product_dialog.h"

#include "core/clock.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/task.h"
#include "ui/common/date_picker.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/time_picker.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QPushButton* choiceBox(const QString& name, int width)
{
    auto* box = new QPushButton;
    box->setObjectName(name);
    box->setFixedWidth(width);
    box->setMinimumHeight(56);
    ui::setButtonColors(box, tw_colors::grey700, app_colors::white, {.pixelSize = 18});
    return box;
}

SuperDialogOptions shipOptions(QWidget* content)
{
    SuperDialogOptions options;
    options.size = DialogSize{.width = {.share = 0.3, .atLeast = 340}, .height = {.share = 0.3, .atLeast = 240}};
    options.title = SuperDialog::titleLabel(i18n(u"order.ship_product"_s));
    options.content = content;
    options.closeLabel = i18n(u"general.cancel"_s);
    return options;
}

} // namespace

DialogShipProduct::Parts DialogShipProduct::makeParts()
{
    const QSize screen = SuperDialog::screenSize();
    const int width = std::max(300, screen.width() * 30 / 100);
    Parts parts{};
    parts.date = choiceBox(u"shipDateBox"_s, width);
    parts.time = choiceBox(u"shipTimeBox"_s, width);
    parts.content = new QWidget;
    auto* question = ui::label(i18n(u"order.confirm_ship_product"_s), ui::TextRole::Body,
                               {.objectName = u"shipQuestion"_s, .alignment = Qt::AlignCenter});
    parts.content->setLayout(ui::vbox({ui::stretch(),
                                       question,
                                       ui::space(16),
                                       {parts.date, 0, Qt::AlignHCenter},
                                       ui::space(10),
                                       {parts.time, 0, Qt::AlignHCenter},
                                       ui::stretch()}));
    return parts;
}

DialogShipProduct::DialogShipProduct(const QDateTime& openedAt, QWidget* parent)
    : DialogShipProduct(makeParts(), openedAt, parent)
{}

DialogShipProduct::DialogShipProduct(Parts parts, const QDateTime& openedAt, QWidget* parent)
    : SuperDialog(shipOptions(parts.content), parent), m_choice(openedAt), m_date(parts.date), m_time(parts.time)
{
    setObjectName(u"dialogShipProduct"_s);
    connect(m_date, &QPushButton::clicked, this, &DialogShipProduct::pickDate);
    connect(m_time, &QPushButton::clicked, this, &DialogShipProduct::pickTime);
    refresh();
}

void DialogShipProduct::refresh()
{
    // The choice is a Paris wall-clock day and time: written as Paris shows them.
    const QDateTime shown(m_choice.date(), m_choice.time(), parisZone());
    m_date->setText(formatSkeleton(shown, u"MMMMEEEEd"));
    m_time->setText(formatSkeleton(shown, u"jm"));
}

void DialogShipProduct::pickDate()
{
    runFor(
        this, ui::pickDay(m_choice.date(), {m_choice.firstDay(), m_choice.lastDay()}, m_choice.today()),
        [this](std::optional<QDate> picked) {
            if (!picked)
                return;
            m_choice.pickDate(*picked);
            refresh();
        },
        "ship day");
}

void DialogShipProduct::pickTime()
{
    // Always from the time the dialog was opened, not the last one picked.
    runFor(
        this, ui::pickTime(m_choice.openingTime()),
        [this](std::optional<QTime> picked) {
            if (!picked)
                return;
            m_choice.pickTime(*picked);
            refresh();
        },
        "ship time");
}

QCoro::Task<std::optional<QString>> DialogShipProduct::ask()
{
    const QDateTime now = appclock::now().toTimeZone(parisZone());
    const QDateTime openedAt(now.date(), now.time());
    auto* dialog = new DialogShipProduct(openedAt, hostWindow());
    const auto read = [dialog] { return dialog->choice().text(); };
    co_return co_await ui::ask(dialog, read);
}
