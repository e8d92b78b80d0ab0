#include "ui/booking_detail/header_blocks.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/booking_detail/booking_detail.h"
#include "ui/alerts/events_icons.h"
#include "ui/booking_detail/booking_detail_blocks.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBlockHeight = 80;

// A value above its caption, centred, painted by one widget.
QWidget* valueCell(const QString& name, const QString& value, const QString& caption, int valueSize, int labelSize,
                   QWidget* parent)
{
    auto* cell = new booking_blocks::TextCell(name,
                                              {{.name = name + u"Value"_s,
                                                .text = value,
                                                .font = theme::font(valueSize),
                                                .color = theme::color(app_colors::white)},
                                               {.name = name + u"Label"_s,
                                                .text = caption,
                                                .font = theme::font(labelSize, QFont::Light),
                                                .color = theme::color(app_colors::whiteOpacity75)}},
                                              {.centred = true, .spacing = 2}, parent);
    cell->setFixedHeight(kBlockHeight);
    return cell;
}

} // namespace

BookedDialogFirstHeaderBlock::BookedDialogFirstHeaderBlock(const QJsonValue& room, const QJsonObject& slotData,
                                                           int valueSize, int labelSize, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"firstHeaderBlock"_s);
    const FirstHeader header = firstHeader(room, slotData);
    QLabel* roomName = ui::label(header.room, ui::TextRole::Title,
                                 {.objectName = u"headerRoom"_s, .alignment = Qt::AlignCenter, .pixelSize = 18});
    roomName->setFixedHeight(kBlockHeight);
    setLayout(
        ui::hbox({ui::Item(roomName, 1),
                  ui::Item(valueCell(u"headerStart"_s, header.time, header.date, valueSize, labelSize, this), 1)}));
}

BookedDialogSecondHeaderBlock::BookedDialogSecondHeaderBlock(const QJsonObject& booking,
                                                             std::function<void()> onEditTeams, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"secondHeaderBlock"_s);
    QWidget* players = valueCell(u"headerPlayers"_s, playersText(booking), i18n(u"booking.players"_s), 24, 12, this);
    // With a pencil, the teams' cell is made in a holder that lays the pencil over it.
    QWidget* teamsCell = onEditTeams ? new QWidget(this) : nullptr;
    QWidget* teams = valueCell(u"headerTeams"_s, valueText(getIn(booking, u"teams")), i18n(u"booking.teams"_s), 24, 12,
                               teamsCell ? teamsCell : this);
    if (!teamsCell)
        teamsCell = teams;
    QWidget* code = valueCell(u"headerTerminalCode"_s, valueText(getIn(booking, u"terminal_code")),
                              i18n(u"booking.terminal_code"_s), 24, 12, this);
    if (onEditTeams) {
        // The pencil sits in the cell's top-right corner, over the centred texts, which keep their place.
        m_editTeams = new QPushButton(app_icons::glyph(icons::pencil));
        m_editTeams->setObjectName(u"editTeamsButton"_s);
        m_editTeams->setFont(theme::iconFont(12));
        m_editTeams->setFixedSize(28, 28);
        ui::setButtonColors(m_editTeams, tw_colors::grey700, app_colors::white, {.padding = 0});
        connect(m_editTeams, &QPushButton::clicked, this, [onEditTeams] { onEditTeams(); });
        auto* grid = new QGridLayout(teamsCell);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(teams, 0, 0);
        grid->addWidget(m_editTeams, 0, 0, Qt::AlignTop | Qt::AlignRight);
    }
    setLayout(ui::hbox({ui::Item(players, 1), ui::Item(teamsCell, 1), ui::Item(code, 1)}));
}

BookedDialogThirdHeaderBlock::BookedDialogThirdHeaderBlock(const QJsonObject& order, qint64 leftToPayCents,
                                                           int valueSize, int labelSize, const QString& leftToPayText,
                                                           const QString& alreadyPaidText, QWidget* parent)
    : QAbstractButton(parent), m_orderId(getInString(order, u"_id"))
{
    setObjectName(u"thirdHeaderBlock"_s);
    setCursor(Qt::PointingHandCursor);
    const PaymentCell payment = paymentCell(leftToPayCents, leftToPayText, alreadyPaidText);
    m_owing = payment.owing;
    QWidget* reference = valueCell(u"headerOrder"_s, valueText(getIn(order, u"reference")),
                                   i18n(u"order.single"_s).toUpper(), valueSize, labelSize, this);
    QWidget* paid =
        valueCell(u"headerPayment"_s, payment.amount, i18n(payment.labelKey).toUpper(), valueSize, labelSize, this);
    paid->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(paid, {.background = payment.owing ? tw_colors::red400 : tw_colors::green600, .radius = 4});
    for (QWidget* cell : {reference, paid})
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayout(ui::hbox({ui::Item(reference, 1), ui::Item(paid, 1)}));
    setFixedHeight(kBlockHeight);
    connect(this, &QAbstractButton::clicked, this, &BookedDialogThirdHeaderBlock::open);
}

void BookedDialogThirdHeaderBlock::paintEvent(QPaintEvent*) {}

void BookedDialogThirdHeaderBlock::open()
{
    // The order screen replaces every dialog once the order is fetched; a failed fetch (reported by
    // the fetch) leaves the detail as it is.
    runFor(
        this, openBookingOrder(m_orderId), [](bool) {}, "open booking order");
}
