#include "ui/planning/event_empty_dialog.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/lookups.h"
#include "domain/planning/slot_helpers.h"
#include "ui/common/by_layout.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/planning/planning_views.h"
#include "ui/planning/slot_action_tile.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<bool> notAllowed() { co_return false; }

QDateTime slotStart(const QJsonObject& eventData)
{
    const QDateTime wall =
        QDateTime::fromString(jsonToText(getIn(eventData, u"startTime")).left(19), u"yyyy-MM-dd HH:mm:ss"_s);
    return QDateTime(wall.date(), wall.time(), parisZone());
}

QPushButton* darkButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    ui::setRole(button, "grey900");
    button->setMinimumHeight(48);
    return button;
}

QWidget* header(const QJsonObject& eventData)
{
    const QDateTime start = slotStart(eventData);
    // A room the boxes do not know names nothing.
    const QString room = getRoomName(getIn(eventData, u"slot.room")).value_or(QString());
    auto* left = new QWidget;
    left->setObjectName(u"emptySlotRoomBox"_s);
    left->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(left, {.background = tw_colors::blue200});
    auto* roomLabel = ui::label(room, ui::TextRole::Body,
                                {.objectName = u"emptySlotRoom"_s, .alignment = Qt::AlignCenter, .pixelSize = 18});
    ui::setTextColor(roomLabel, tw_colors::grey800);
    left->setLayout(ui::vbox({roomLabel}));

    auto* right = new QWidget;
    right->setObjectName(u"emptySlotTimeBox"_s);
    right->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(right, {.background = tw_colors::grey800});
    auto* time = ui::label(start.isValid() ? formatSkeleton(start, u"HH:mm") : QString(), ui::TextRole::Title,
                           {.objectName = u"emptySlotTime"_s, .alignment = Qt::AlignCenter});
    applyTextStyle(time, headerTileTitleStyle());
    auto* date = ui::label(start.isValid() ? formatSkeleton(start, u"MMMMEEEEd").toUpper() : QString(),
                           ui::TextRole::Muted, {.objectName = u"emptySlotDate"_s, .alignment = Qt::AlignCenter});
    applyTextStyle(date, headerTileCaptionStyle());
    right->setLayout(ui::vbox({ui::stretch(), time, date, ui::stretch()}));

    auto* box = new QWidget;
    box->setObjectName(u"emptySlotHeader"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(box, {.border = tw_colors::grey600});
    box->setFixedHeight(80);
    box->setLayout(ui::hbox({{left, 1}, {right, 1}}, {.margins = {1, 1, 1, 1}}));
    return box;
}

} // namespace

EventEmptyDialogController::CloseSlot EventEmptyDialogController::guardedClose(CloseSlot onCloseSlot)
{
    return [onCloseSlot = std::move(onCloseSlot)](QJsonObject eventData, QString observations) {
        if (!hasPermission(u"pos"_s, u"closeSlot"_s) || !onCloseSlot)
            return notAllowed();
        return onCloseSlot(std::move(eventData), std::move(observations));
    };
}

EventEmptyDialogController::CreateOrder EventEmptyDialogController::guardedCreate(CreateOrder onCreateOrder)
{
    return [onCreateOrder = std::move(onCreateOrder)](QJsonObject eventData) {
        if (!hasPermission(u"pos"_s, u"addOrder"_s) || !onCreateOrder)
            return notAllowed();
        return onCreateOrder(std::move(eventData));
    };
}

QCoro::Task<void> EventEmptyDialogController::render(QJsonObject eventData, CloseSlot onCloseSlot,
                                                     CreateOrder onCreateOrder)
{
    CloseSlot close = guardedClose(std::move(onCloseSlot));
    CreateOrder create = guardedCreate(std::move(onCreateOrder));
    co_await showDialogByLayout<phone::EventEmptyDialog, large::EventEmptyDialog>(eventData, close, create,
                                                                                  hostWindow());
}

EventEmptyDialogBase::EventEmptyDialogBase(Layout layout, QJsonObject eventData,
                                           EventEmptyDialogController::CloseSlot close,
                                           EventEmptyDialogController::CreateOrder create, QWidget* parent)
    : EventEmptyDialogBase(layout, std::move(eventData), std::move(close), std::move(create), new QWidget, parent)
{}

EventEmptyDialogBase::EventEmptyDialogBase(Layout layout, QJsonObject eventData,
                                           EventEmptyDialogController::CloseSlot close,
                                           EventEmptyDialogController::CreateOrder create, QWidget* content,
                                           QWidget* parent)
    : SuperDialog({.contentPadding = {0, 0, 0, 0},
                   .size = DialogSize::share(layout == Layout::Phone ? 1.0 : 0.99, 48),
                   .showTitle = false,
                   .content = content,
                   .showActions = false},
                  parent),
      m_layout(layout), m_eventData(std::move(eventData)), m_close(std::move(close)), m_create(std::move(create))
{
    setObjectName(u"eventEmptyDialog"_s);
    const bool phone = layout == Layout::Phone;
    makeReasons();
    QWidget* tiles = makeTiles();
    QWidget* commentStep = makeCommentStep();
    m_choices = new QStackedWidget;
    m_choices->addWidget(tiles);
    m_choices->addWidget(commentStep);
    if (!phone)
        m_choices->setMaximumWidth(int(SuperDialog::screenSize().width() * 0.8));
    QHBoxLayout* bottom = makeBottomRow();

    content->setLayout(
        ui::vbox({header(m_eventData),
                  phone ? ui::Item(m_reasons) : ui::Item(ui::hbox({ui::stretch(), m_reasons, ui::stretch()})),
                  {m_choices, 1, Qt::AlignHCenter},
                  bottom},
                 {.margins = {16, 16, 16, 16}, .spacing = 16}));
    setChoice(QString());
}

// Why the slot cannot be booked, one line per code.
void EventEmptyDialogBase::makeReasons()
{
    const bool phone = m_layout == Layout::Phone;
    m_reasons = new QWidget;
    m_reasons->setObjectName(u"emptySlotReasons"_s);
    m_reasons->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(m_reasons, {.border = alert_colors::band});
    const QStringList lines = disabledDetailsLines(m_eventData);
    std::vector<ui::Item> reasonItems;
    for (const QString& line : lines)
        reasonItems.push_back(ui::label(
            line, ui::TextRole::Body,
            {.objectName = u"emptySlotReason"_s, .alignment = Qt::AlignCenter, .pixelSize = phone ? 14 : 18}));
    m_reasons->setLayout(ui::vbox(reasonItems, {.margins = {20, 20, 20, 20}, .spacing = 4}));
    // Half the screen on large devices, the whole width on the phone.
    if (!phone)
        m_reasons->setFixedWidth(SuperDialog::screenSize().width() / 2);
}

// The choice: the tiles the rights allow.
QWidget* EventEmptyDialogBase::makeTiles()
{
    const bool phone = m_layout == Layout::Phone;
    auto* tiles = new QWidget;
    tiles->setObjectName(u"emptySlotTiles"_s);
    const bool mayCreate = hasPermission(u"pos"_s, u"addOrder"_s) && hasPermission(u"pos"_s, u"addBooking"_s);
    SlotActionTile* closeTile = nullptr;
    if (mayCreate) {
        m_createTile = new SlotActionTile(icons::calendarPlus, i18n(u"order.add_order"_s), app_colors::primary);
        m_createTile->setObjectName(u"createOrderTile"_s);
        connect(m_createTile, &SlotActionTile::clicked, this, &EventEmptyDialogBase::create);
    }
    if (hasPermission(u"pos"_s, u"closeSlot"_s)) {
        closeTile = new SlotActionTile(icons::ban, i18n(u"planning.close_slot"_s), tw_colors::grey600);
        closeTile->setObjectName(u"closeSlotTile"_s);
        connect(closeTile, &SlotActionTile::clicked, this, [this] { setChoice(u"close_slot"_s); });
    }
    if (phone) {
        for (SlotActionTile* tile : {m_createTile, closeTile})
            if (tile)
                tile->setFixedSize(250, 150);
        tiles->setLayout(ui::vbox({ui::stretch(), ui::Item(m_createTile, 0, Qt::AlignHCenter),
                                   ui::Item(closeTile, 0, Qt::AlignHCenter), ui::stretch()},
                                  {.spacing = 20}));
    } else {
        auto* grid = new QGridLayout(tiles);
        grid->setContentsMargins(50, 50, 50, 50);
        grid->setSpacing(32);
        int column = 0;
        for (SlotActionTile* tile : {m_createTile, closeTile})
            if (tile) {
                tile->setMinimumSize(200, 124);
                grid->addWidget(tile, 0, column++);
            }
    }
    return tiles;
}

// The comment step; the phone closes the slot from a button of its own under the comment.
QWidget* EventEmptyDialogBase::makeCommentStep()
{
    const bool phone = m_layout == Layout::Phone;
    auto* commentStep = new QWidget;
    commentStep->setObjectName(u"emptySlotComment"_s);
    m_comment = new QPlainTextEdit;
    m_comment->setObjectName(u"closeSlotComment"_s);
    m_comment->setPlaceholderText(i18n(u"general.comment"_s));
    auto* commentLabel = ui::label(i18n(u"general.comment"_s), ui::TextRole::Muted);
    if (phone) {
        m_comment->setFixedWidth(250);
        m_phoneClose = new QPushButton(i18n(u"planning.close_slot"_s));
        m_phoneClose->setObjectName(u"phoneCloseSlot"_s);
        ui::setRole(m_phoneClose, "accent");
        m_phoneClose->setFixedSize(250, 100);
        connect(m_phoneClose, &QPushButton::clicked, this, &EventEmptyDialogBase::closeFromPhone);
        commentStep->setLayout(
            ui::vbox({ui::Item(commentLabel, 0, Qt::AlignHCenter), ui::Item(m_comment, 0, Qt::AlignHCenter),
                      ui::space(100), ui::Item(m_phoneClose, 0, Qt::AlignHCenter), ui::stretch()},
                     {.margins = {20, 20, 20, 20}, .spacing = 6}));
    } else {
        commentStep->setLayout(ui::vbox({commentLabel, {m_comment, 1}}, {.margins = {20, 20, 20, 20}, .spacing = 6}));
        commentStep->setMaximumWidth(int(SuperDialog::screenSize().width() * 0.8));
    }
    return commentStep;
}

// The bottom row: back to the choice, close the dialog and, on large devices, close the slot.
QHBoxLayout* EventEmptyDialogBase::makeBottomRow()
{
    m_back = darkButton(i18n(u"general.back"_s), u"emptySlotBack"_s);
    connect(m_back, &QPushButton::clicked, this, [this] { setChoice(QString()); });
    auto* closeButton = darkButton(i18n(u"general.close"_s), u"emptySlotClose"_s);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    if (m_layout != Layout::Phone) {
        m_largeClose = new QPushButton(i18n(u"planning.close_slot"_s));
        m_largeClose->setObjectName(u"largeCloseSlot"_s);
        ui::setRole(m_largeClose, "accent");
        m_largeClose->setMinimumHeight(48);
        connect(m_largeClose, &QPushButton::clicked, this, &EventEmptyDialogBase::closeFromLarge);
    }
    return ui::hbox({m_back, ui::stretch(), closeButton, m_largeClose}, {.spacing = 12});
}

void EventEmptyDialogBase::setChoice(const QString& choice)
{
    m_choice = choice;
    const bool closing = choice == u"close_slot";
    if (!closing)
        m_comment->clear();
    m_reasons->setVisible(choice.isEmpty() && !disabledDetailsLines(m_eventData).isEmpty());
    m_choices->setCurrentIndex(closing ? 1 : 0);
    m_choices->setVisible(choice.isEmpty() || closing);
    m_back->setVisible(!choice.isEmpty());
    if (m_largeClose)
        m_largeClose->setVisible(closing);
}

void EventEmptyDialogBase::create()
{
    if (m_createInProgress)
        return;
    m_createInProgress = true;
    m_createTile->setBusy(true);
    // The dialog stays: the order screen opens over it. A refusal gives the tile back.
    runFor(
        this, m_create(m_eventData),
        [this](bool done) {
            if (done)
                return;
            m_createInProgress = false;
            m_createTile->setBusy(false);
        },
        "book a slot on a new order");
}

void EventEmptyDialogBase::closeFromPhone()
{
    // Off from its tap until a refusal brings it back: a second tap would close the slot again.
    m_phoneClose->setEnabled(false);
    runFor(
        this, m_close(m_eventData, m_comment->toPlainText()),
        [this](bool closed) { m_phoneClose->setEnabled(!closed); }, "close a slot",
        [this] { m_phoneClose->setEnabled(true); });
}

void EventEmptyDialogBase::closeFromLarge()
{
    const QString observations = m_comment->toPlainText();
    reject();
    fireAndForget(m_close(m_eventData, observations), "close a slot");
}
