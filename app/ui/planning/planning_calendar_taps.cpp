#include "ui/planning/planning_calendar_taps.h"
#include "ui/booking_detail/event_booked_dialog_controller.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/lookups.h"
#include "domain/planning/calendar_taps.h"
#include "domain/planning/slot_actions.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/painted_rows.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/planning/booking_card_painter.h"
#include "ui/planning/event_empty_dialog.h"
#include "ui/planning/planning_calendar_view.h"
#include "ui/planning/slot_action_tile.h"

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

bool may(const char* action) { return hasPermission(u"pos"_s, QString::fromLatin1(action)); }

QCoro::Task<void> reopenThenReload(QPointer<PlanningCalendarView> view, QString closingId)
{
    co_await reopenClosedSlot(closingId);
    if (view)
        view->reload();
}

QCoro::Task<bool> closeThenReload(QPointer<PlanningCalendarView> view, QJsonObject payload, QString observations)
{
    const bool closed = co_await closeSlotWithComment(payload, observations);
    if (view)
        view->reload();
    co_return closed;
}

QCoro::Task<void> openClosedSlot(QPointer<PlanningCalendarView> view, CalendarEvent event)
{
    SuperDialog* dialog = makeClosedSlotDialog(event);
    const QString closingId = event.bookingId();
    bool reopen = false;
    if (auto* button = dialog->findChild<QPushButton*>(u"removeClosing"_s))
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, &reopen] {
            reopen = true;
            dialog->reject();
        });
    co_await showDialog(dialog);
    if (reopen)
        fireAndForget(reopenThenReload(view, closingId), "reopen a closed slot");
}

QCoro::Task<void> openSharedList(CalendarEvent event)
{
    const QString slotId = event.slotId();
    const std::optional<QJsonArray> bookings = co_await loadSharedSlotBookings(slotId);
    if (!bookings)
        co_return; // refused (its error shown) or no answer: nothing opens
    const bool mayAdd = may("addOrder") && may("addBooking");
    const bool addOrder = sharedSlotOffersAddOrder(event, getRoom(getIn(event.slot, u"room")), mayAdd);
    SuperDialog* dialog = makeSharedSlotDialog(event, *bookings, addOrder);
    QJsonObject picked;
    auto* list = dialog->findChild<QListView*>(u"slotBookings"_s);
    QObject::connect(list, &QListView::clicked, dialog, [dialog, &picked](const QModelIndex& index) {
        picked = PaintedRowDelegate::record(index);
        dialog->reject();
    });
    co_await showDialog(dialog);
    if (!picked.isEmpty()) {
        const QJsonObject payload{{u"booking"_s, picked},
                                  {u"startTime"_s, emptySlotPayload(event).value(u"startTime")}};
        co_await EventBookedDialogController::render(payload);
    }
}

} // namespace

SuperDialog* makeClosedSlotDialog(const CalendarEvent& event)
{
    const bool phone = currentLayout() == Layout::Phone;
    const QString when = appLocale().toString(event.start, u"dddd d MMMM HH:mm"_s);
    auto* content = new QWidget;
    auto* title = ui::label(i18n(u"planning.closed_slot"_s), ui::TextRole::Title,
                            {.objectName = u"closedSlotTitle"_s,
                             .alignment = phone ? Qt::AlignCenter : Qt::AlignLeft,
                             .pixelSize = phone ? 18 : 32});
    ui::setTextColor(title, app_colors::primary);
    auto* note = ui::label(closedSlotNote(event), ui::TextRole::Body,
                           {.objectName = u"closedSlotNote"_s, .pixelSize = phone ? 16 : 28});
    QPushButton* reopen = nullptr;
    if (may("openSlot")) {
        reopen = new QPushButton(i18n(u"planning.remove_closing"_s));
        reopen->setObjectName(u"removeClosing"_s);
        ui::setRole(reopen, "confirm");
        if (phone)
            reopen->setMinimumHeight(80);
    }
    content->setLayout(ui::vbox({ui::label(when, ui::TextRole::Muted, {.objectName = u"closedSlotStart"_s}), title,
                                 note, ui::stretch(), reopen},
                                {.margins = {50, 50, 50, 50}, .spacing = 12}));
    auto* dialog = new SuperDialog(
        {.size = DialogSize::share(0.5), .showTitle = false, .content = content, .showValidate = false}, hostWindow());
    dialog->setObjectName(u"closedSlotDialog"_s);
    return dialog;
}

SuperDialog* makeSharedSlotDialog(const CalendarEvent& event, const QJsonArray& bookings, bool addOrder)
{
    auto* content = new QWidget;
    auto* model = new JsonListModel(content);
    model->setKeyPath(u"_id"_s);
    model->setRecords(bookings);
    auto* list = new QListView;
    list->setObjectName(u"slotBookings"_s);
    list->setModel(model);
    auto* cards = new BookingCardDelegate(list, 12);
    list->setItemDelegate(cards);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui::setRole(list, "bare");
    ui::touchScroll(list, [list, cards](QPoint point) { return cards->sidewaysRowAt(list, point); });
    SlotActionTile* tile = nullptr;
    if (addOrder) {
        tile = new SlotActionTile(icons::calendarPlus, i18n(u"order.add_order"_s), app_colors::primary);
        tile->setObjectName(u"addOrderTile"_s);
        tile->setFixedHeight(110);
        const QJsonObject slot = event.slot.toObject();
        // A second tap while the order is being made is ignored: one order per tap run.
        QObject::connect(tile, &SlotActionTile::clicked, tile, [tile, slot] {
            if (tile->busy())
                return;
            tile->setBusy(true);
            runFor(
                tile, addOrderToSharedSlot(slot), [tile](bool opened) { tile->setBusy(opened); },
                "add an order to a slot", [tile] { tile->setBusy(false); });
        });
    }
    content->setLayout(ui::vbox({{list, 1}, tile}, {.margins = {20, 20, 20, 20}, .spacing = 12}));
    auto* dialog = new SuperDialog({.size = DialogSize::share(0.5),
                                    .title = SuperDialog::titleLabel(i18n(u"planning.booking_list"_s)),
                                    .content = content,
                                    .showValidate = false},
                                   hostWindow());
    dialog->setObjectName(u"sharedSlotDialog"_s);
    return dialog;
}

void handleCalendarTap(PlanningCalendarView* view, const CalendarEvent& event)
{
    const QPointer<PlanningCalendarView> guard(view);
    switch (calendarTap(event)) {
    case CalendarTap::ClosedSlot:
        fireAndForget(openClosedSlot(guard, event), "closed slot");
        return;
    case CalendarTap::BookedDialog:
        fireAndForget(EventBookedDialogController::render(bookedEventPayload(event)), "booked event");
        return;
    case CalendarTap::SharedList:
        fireAndForget(openSharedList(event), "shared slot");
        return;
    case CalendarTap::EmptySlot: {
        EventEmptyDialogController::CloseSlot close = [guard](QJsonObject payload, QString observations) {
            return closeThenReload(guard, std::move(payload), std::move(observations));
        };
        EventEmptyDialogController::CreateOrder create = [](QJsonObject payload) {
            return bookSlotOnNewOrder(std::move(payload));
        };
        fireAndForget(EventEmptyDialogController::render(emptySlotPayload(event), std::move(close), std::move(create)),
                      "empty slot");
        return;
    }
    case CalendarTap::Nothing:
        return;
    }
}
