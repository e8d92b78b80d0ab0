#include "domain/slots/edit_slot_line_model.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/server_answer.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/lookups.h"
#include "domain/order/order_requests.h"
#include "domain/planning/slot_helpers.h"

#include <QLocale>

#include <stdexcept>

using namespace Qt::StringLiterals;

QCoro::Task<SlotLineSaveResult> saveSlotLine(QString bookingId, QJsonObject body, QString lineId, bool remove)
{
    std::optional<QJsonValue> answer;
    if (remove)
        answer = co_await removeOrderLine(lineId);
    else
        answer = co_await editSlotOrder(bookingId, body);
    // No answer was already reported by the client; a refusal comes as {"success": false, "error"}.
    if (!answer)
        co_return SlotLineSaveResult{false, QString()};
    if (ServerAnswer(answer).refused())
        co_return SlotLineSaveResult{false, getInString(*answer, u"error")};
    co_return SlotLineSaveResult{true, QString()};
}

EditSlotLineModel::EditSlotLineModel(QJsonObject line, QString currentSlotId, bool openOnSlotStep, QObject* parent)
    : QObject(parent), m_line(std::move(line)), m_currentSlotId(std::move(currentSlotId)),
      m_openOnSlotStep(openOnSlotStep), m_loader(new DaySlotsLoader(this))
{
    // The order line may carry the room as an id or a partial record: the catalogue's room has the
    // categories and attributes the choosers need.
    const QJsonValue lineRoom = getIn(m_line, u"room", QJsonValue());
    const QJsonValue catalogueRoom = getRoom(lineRoom);
    m_room = catalogueRoom.isObject() ? catalogueRoom.toObject() : lineRoom.toObject();
    m_start = appclock::now().toTimeZone(parisZone());
    if (const std::optional<QDateTime> start = instantOf(getIn(m_line, u"booking.start")))
        m_start = *start;
    m_day = m_start.date();
    const QJsonValue roomId = getIn(m_room, u"_id");
    m_roomHasAttributes = !roomAttributes(roomId).isEmpty();
    const QJsonArray stored = getIn(m_line, u"booking.room_attributes", QJsonArray()).toArray();
    m_attributes = attributesFromBooking(stored);
    // Defaults only for a booking that stored no attribute at all.
    if (stored.isEmpty())
        m_attributes = defaultAttributes(roomId);
    m_counts = bookingCounts(getIn(m_line, u"booking.players_category", QJsonArray()).toArray());
    m_alreadyPaid = numberOf(paymentBox().get(u"alreadyPaid"_s), 0);
    connect(m_loader, &DaySlotsLoader::loaded, this, &EditSlotLineModel::onLoaded);
    connect(m_loader, &DaySlotsLoader::failed, this, [this] {
        if (m_phase == Phase::FirstLoad) {
            m_phase = Phase::FirstLoadFailed;
        }
        Q_EMIT changed();
    });
    connect(m_loader, &DaySlotsLoader::stateChanged, this, &EditSlotLineModel::changed);
}

void EditSlotLineModel::start() { m_loader->load(getIn(m_room, u"_id"), m_day); }

void EditSlotLineModel::retryFirstLoad()
{
    if (m_phase != Phase::FirstLoadFailed)
        return;
    m_phase = Phase::FirstLoad;
    start();
    Q_EMIT changed();
}

QJsonObject EditSlotLineModel::choosersLine() const
{
    return QJsonObject{{u"booking"_s, QJsonObject{{u"room_attributes"_s, parseAttributes(m_attributes)},
                                                  {u"players_category"_s, playersCategoryOf(m_counts)}}}};
}

QString EditSlotLineModel::notFoundMessage() const
{
    // The time is written on the 24-hour clock: "hh:mm" would turn 14:00 into 02:00.
    const QLocale french(QLocale::French, QLocale::France);
    const QDateTime paris = m_start.toTimeZone(parisZone());
    return i18n(u"slot.not_found"_s, {{u"day"_s, formatSkeleton(m_start, u"MMMMEEEEd", u"fr_FR")},
                                      {u"time"_s, french.toString(paris.time(), u"HH:mm"_s)}});
}

void EditSlotLineModel::onLoaded()
{
    if (m_phase != Phase::FirstLoad) {
        Q_EMIT changed();
        return;
    }
    m_phase = Phase::Ready;
    const QJsonArray slotList = m_loader->slotList();
    for (const QJsonValue& slot : slotList) {
        if (jsonToText(getIn(slot, u"slotId")) == m_currentSlotId && !m_currentSlotId.isEmpty()) {
            m_slot = slot.toObject();
            m_step = m_openOnSlotStep ? Step::Slot : Step::End;
            Q_EMIT changed();
            return;
        }
    }
    m_slot = {};
    m_step = Step::Slot;
    Q_EMIT changed();
    Q_EMIT slotNotFound(notFoundMessage());
}

void EditSlotLineModel::setDay(QDate day)
{
    if (inProgress() || !day.isValid())
        return;
    // The calendar reports the booking's day while its first load runs: that load serves it.
    const auto state = m_loader->state();
    const bool sameDay = day == m_day && state != DaySlotsLoader::State::Failed && state != DaySlotsLoader::State::Idle;
    m_day = day;
    if (!sameDay)
        m_loader->load(getIn(m_room, u"_id"), day);
    Q_EMIT changed();
}

void EditSlotLineModel::selectSlot(const QJsonObject& slot)
{
    if (inProgress())
        return;
    m_slot = slot;
    m_step = Step::End;
    Q_EMIT changed();
}

void EditSlotLineModel::tapAttribute(const QJsonObject& value, bool wasSelected)
{
    tapAttributeValue(m_attributes, value, wasSelected);
    Q_EMIT changed();
}

void EditSlotLineModel::setAttributeText(const QString& attributeId, const QString& text)
{
    if (m_attributes.value(attributeId) == QJsonValue(text))
        return;
    m_attributes.insert(attributeId, text);
    Q_EMIT changed();
}

void EditSlotLineModel::setPlayers(const QJsonObject& report)
{
    m_counts = countsFromReport(report);
    Q_EMIT changed();
}

void EditSlotLineModel::previousStep()
{
    if (inProgress() || m_step != Step::End)
        return;
    m_step = Step::Slot;
    Q_EMIT changed();
}

bool EditSlotLineModel::canValidate() const
{
    if (m_phase != Phase::Ready)
        return false;
    return m_step == Step::End || hasSlot();
}

bool EditSlotLineModel::mayRemove() const { return hasPermission(u"pos"_s, u"removeBooking"_s) || m_alreadyPaid <= 0; }

QJsonObject EditSlotLineModel::saveBody() const
{
    return QJsonObject{{u"room"_s, getIn(m_room, u"_id")},   {u"order"_s, orderBox().get(u"id"_s)},
                       {u"mode"_s, u"validate"_s},           {u"quantity"_s, 1},
                       {u"room_attributes"_s, m_attributes}, {u"slot"_s, getIn(m_slot, u"slotId")},
                       {u"players"_s, playersOf(m_counts)}};
}

void EditSlotLineModel::validate()
{
    if (!canValidate())
        return;
    if (m_step == Step::Slot) {
        m_step = Step::End;
        Q_EMIT changed();
        return;
    }
    const bool remove = totalPlayers(m_counts) == 0;
    if (remove && !mayRemove()) {
        // Nothing can be sent: the booking keeps its players until the user sets some again.
        alertBanner(i18n(u"slot.remove_not_allowed"_s), banner_colors::red);
        return;
    }
    m_phase = Phase::Saving;
    Q_EMIT changed();
    runFor(
        this, saveSlotLine(getInString(m_line, u"booking._id"), saveBody(), getInString(m_line, u"_id"), remove),
        [this](SlotLineSaveResult result) {
            m_phase = Phase::Ready;
            if (result.done) {
                Q_EMIT saved();
                return;
            }
            if (!result.error.isEmpty())
                alertBanner(result.error, banner_colors::red);
            Q_EMIT changed();
        },
        "save slot line",
        [this] {
            m_phase = Phase::Ready;
            Q_EMIT changed();
        });
}
