#include "ui/slots/slot_views.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/planning/slot_helpers.h"
#include "domain/slots/day_slots_loader.h"
#include "domain/slots/slot_choices.h"
#include "domain/slots/slot_days.h"
#include "domain/slots/slot_grid.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/loader.h"
#include "ui/common/theme.h"
#include "ui/product/choice_tile.h"
#include "ui/product/quantity_selector.h"
#include "ui/slots/slot_grid_view.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
QDateTime readStart(const QString& text, bool instant)
{
    QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!parsed.isValid())
        return {};
    if (!instant && parsed.timeSpec() == Qt::LocalTime)
        return QDateTime(parsed.date(), parsed.time(), parisZone());
    return parsed.toTimeZone(parisZone());
}

QPushButton* iconButton(char32_t glyph, const QString& name)
{
    auto* button = new QPushButton(QString::fromUcs4(&glyph, 1));
    button->setObjectName(name);
    button->setFont(theme::iconFont(18));
    button->setFixedSize(44, 44);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Reports a text field's text when it loses the focus.
class FocusOutFilter : public QObject
{
public:
    FocusOutFilter(QLineEdit* field, std::function<void()> onLeave) : QObject(field), m_onLeave(std::move(onLeave))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && m_onLeave)
            m_onLeave();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onLeave;
};
} // namespace

// ---- OrderRoomSlotDate ----

OrderRoomSlotDate::OrderRoomSlotDate(QJsonObject line, bool startIsUtc, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_line(std::move(line)), m_onTap(std::move(onTap)), m_loader(new DaySlotsLoader(this))
{
    setObjectName(u"orderRoomSlotDate"_s);
    m_date = readStart(getInString(m_line, u"booking.start"), startIsUtc);
    if (!m_date.isValid())
        m_date = appclock::now().toTimeZone(parisZone());

    auto* day = ui::label(formatSkeleton(m_date, u"MMMMEEEEd"), ui::TextRole::Body,
                          {.objectName = u"slotDateDay"_s, .pixelSize = 16, .weight = QFont::DemiBold});
    auto* time = new QPushButton(m_date.toTimeZone(parisZone()).toString(u"HH:mm"_s));
    time->setObjectName(u"slotDateTime"_s);
    time->setMinimumHeight(40);
    time->setCursor(Qt::PointingHandCursor);
    ui::setRole(time, "grey800");
    m_occupancy = ui::label({}, ui::TextRole::Muted, {.objectName = u"slotDateOccupancy"_s, .pixelSize = 12});
    auto* card = new QWidget;
    card->setLayout(
        ui::vbox({ui::hbox({ui::Item(day, 3), ui::Item(time, 1)}, {.spacing = 8}), m_occupancy}, {.spacing = 4}));
    m_pages = new QStackedWidget;
    m_pages->addWidget(new Loader(38));
    m_pages->addWidget(card);
    setLayout(ui::vbox({m_pages}));
    setMinimumHeight(65);

    connect(time, &QPushButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
    connect(m_loader, &DaySlotsLoader::loaded, this, &OrderRoomSlotDate::onLoaded);
    m_loader->load(getIn(m_line, u"room._id"), m_date.toTimeZone(parisZone()).date());
}

QJsonObject OrderRoomSlotDate::slot() const
{
    QJsonObject found;
    const QString wanted = jsonToText(getIn(m_line, u"slot"));
    for (const QJsonValue& slot : m_loader->slotList()) {
        if (!wanted.isEmpty() && jsonToText(getIn(slot, u"slotId")) == wanted)
            found = slot.toObject();
    }
    return found;
}

QString OrderRoomSlotDate::occupancy() const
{
    const QJsonObject found = slot();
    if (found.isEmpty() || getInBool(found, u"private") || getInBool(found, u"booked"))
        return {};
    return getSlotTitle(found);
}

void OrderRoomSlotDate::onLoaded()
{
    const QString text = occupancy();
    m_occupancy->setText(text);
    m_occupancy->setVisible(!text.isEmpty());
    m_pages->setCurrentIndex(1);
}

// ---- OrderRoomSlots ----

OrderRoomSlots::OrderRoomSlots(QJsonObject room, QJsonObject booking, std::function<void(QJsonObject)> onSelect,
                               QWidget* parent)
    : QWidget(parent), m_room(std::move(room)), m_booking(std::move(booking)), m_onSelect(std::move(onSelect)),
      m_loader(new DaySlotsLoader(this))
{
    setObjectName(u"orderRoomSlots"_s);
    const QDateTime now = appclock::now().toTimeZone(parisZone());
    m_created = now.date();
    m_date = m_booking.isEmpty() ? now : readStart(getInString(m_booking, u"start"), true);
    if (!m_date.isValid())
        m_date = now;

    QPushButton* previous = iconButton(icons::chevronLeft, u"slotsPreviousDay"_s);
    QPushButton* next = iconButton(icons::chevronRight, u"slotsNextDay"_s);
    m_dateButton = new QPushButton;
    m_dateButton->setObjectName(u"slotsDate"_s);
    m_dateButton->setFlat(true);
    m_dateButton->setCursor(Qt::PointingHandCursor);
    m_dateButton->setFont(theme::font(16, QFont::DemiBold));
    auto* header = new QWidget;
    header->setFixedWidth(400);
    header->setLayout(ui::hbox({previous, ui::Item(m_dateButton, 1), next}));

    m_grid = new OrderRoomSlotsAvailability(4);
    auto* retry = new QPushButton(i18n(u"general.retry"_s));
    retry->setObjectName(u"slotsRetry"_s);
    auto* failed = new QWidget;
    failed->setLayout(
        ui::vbox({ui::label(i18n(u"slot.load_failed"_s), ui::TextRole::Muted, {.alignment = Qt::AlignCenter}),
                  ui::Item(retry, 0, Qt::AlignCenter)},
                 {.spacing = 8}));
    m_pages = new QStackedWidget;
    m_pages->addWidget(new Loader(38));
    m_pages->addWidget(m_grid);
    m_pages->addWidget(failed);
    setLayout(ui::vbox({ui::Item(header, 0, Qt::AlignHCenter), ui::Item(m_pages, 1)}, {.spacing = 6}));

    connect(previous, &QPushButton::clicked, this, [this] { changeDateSelected(false); });
    connect(next, &QPushButton::clicked, this, [this] { changeDateSelected(true); });
    connect(retry, &QPushButton::clicked, this, [this] { m_loader->retry(); });
    connect(m_grid, &OrderRoomSlotsAvailability::slotPicked, this, [this](const QJsonObject& slot) {
        if (m_onSelect)
            m_onSelect(slot);
    });
    connect(m_dateButton, &QPushButton::clicked, this, [this] {
        // The platform picker's range: two years either side of the year the view was made.
        auto* calendar = new QCalendarWidget;
        calendar->setObjectName(u"slotsDatePicker"_s);
        // Qt's picker names months and days in its own locale: the app's language, not the system's.
        calendar->setLocale(appLocale());
        calendar->setDateRange(QDate(m_created.year() - 2, 1, 1), QDate(m_created.year() + 2, 1, 1));
        calendar->setSelectedDate(m_date.date());
        auto* dialog = new SuperDialog({.title = nullptr, .content = calendar}, hostWindow());
        dialog->setObjectName(u"slotsDateDialog"_s);
        runFor(
            this, showDialog(dialog),
            [this, calendar = QPointer<QCalendarWidget>(calendar)](int result) {
                if (result == QDialog::Accepted && calendar && calendar->selectedDate() != m_date.date())
                    setDateSelected(calendar->selectedDate());
            },
            "slots date picker");
    });
    connect(m_loader, &DaySlotsLoader::stateChanged, this, [this] {
        const auto state = m_loader->state();
        m_pages->setCurrentIndex(state == DaySlotsLoader::State::Loaded   ? 1
                                 : state == DaySlotsLoader::State::Failed ? 2
                                                                          : 0);
    });
    connect(m_loader, &DaySlotsLoader::loaded, this, &OrderRoomSlots::onLoaded);
    load();
}

void OrderRoomSlots::changeDateSelected(bool next)
{
    m_date = stepParisDay(m_date, next ? 1 : -1);
    load();
}

void OrderRoomSlots::setDateSelected(QDate day)
{
    m_date = QDateTime(day, m_date.toTimeZone(parisZone()).time(), parisZone());
    load();
}

void OrderRoomSlots::load()
{
    m_dateButton->setText(formatSkeleton(m_date, u"MMMEd"));
    m_loader->load(getIn(m_room, u"_id"), m_date.toTimeZone(parisZone()).date());
}

void OrderRoomSlots::onLoaded()
{
    m_grid->setSlots(m_loader->slotList());
    // The booking's slot is handed back once, after the load of its day.
    if (m_reselected || !getInBool(m_booking, u"autoSelectSlot"))
        return;
    const QString wanted = jsonToText(getIn(m_booking, u"slot"));
    for (const QJsonValue& slot : m_loader->slotList()) {
        if (!wanted.isEmpty() && jsonToText(getIn(slot, u"slotId")) == wanted) {
            m_reselected = true;
            const QJsonObject picked = slot.toObject();
            QTimer::singleShot(1, this, [this, picked] {
                if (m_onSelect)
                    m_onSelect(picked);
            });
            return;
        }
    }
}

// ---- OrderRoomSlotCustomerCategories ----

OrderRoomSlotCustomerCategories::OrderRoomSlotCustomerCategories(QJsonObject room, QJsonObject line, int crossAxisCount,
                                                                 std::function<void(QJsonObject)> onChange,
                                                                 QWidget* parent)
    : QWidget(parent), m_onChange(std::move(onChange))
{
    setObjectName(u"orderRoomSlotCustomerCategories"_s);
    m_offered = offeredCustomerCategories(room);
    m_playersCategory = getIn(line, u"booking.players_category", QJsonArray()).toArray();
    const PlayerCounts counts = countsFromPlayersCategory(m_playersCategory);
    const QJsonArray allowed = getIn(room, u"customer_categories_allowed", QJsonArray()).toArray();

    std::vector<ui::Item> items;
    for (const QJsonValue& entry : std::as_const(m_offered)) {
        const QString id = jsonToText(getIn(entry, u"customer_category"));
        QJsonValue first;
        for (const QJsonValue& a : allowed) {
            if (jsonToText(getIn(a, u"customer_category")) == id) {
                first = a;
                break;
            }
        }
        QuantitySelectorOptions options;
        options.value = countOf(counts, id);
        options.crossAxisCount = crossAxisCount;
        options.maximum = int(getInNumber(first, u"maximum_players", 0));
        options.minimum = int(getInNumber(first, u"minimum_players", 0));
        options.firstValue = 0;
        auto* selector = new QuantitySelector(options);
        selector->setObjectName(u"playersSelector_"_s + id);
        m_selectors.append(selector);
        items.emplace_back(
            ui::label(getInString(entry, u"name"), ui::TextRole::Title, {.pixelSize = 16, .weight = QFont::Bold}));
        items.emplace_back(selector);
        connect(selector, &QuantitySelector::changed, this, [this, id](int quantity) {
            PlayerCounts now = countsFromPlayersCategory(m_playersCategory);
            setCount(now, id, quantity);
            m_playersCategory = playersCategoryOf(now);
            for (qsizetype i = 0; i < m_selectors.size(); ++i)
                m_selectors[i]->setValue(countOf(now, jsonToText(getIn(m_offered.at(i), u"customer_category"))));
            if (m_onChange)
                m_onChange(countsReport(now));
        });
    }
    items.emplace_back(ui::stretch());
    setLayout(ui::vbox(items, {.margins = {10, 10, 10, 10}, .spacing = 8}));
}

void OrderRoomSlotCustomerCategories::setLine(const QJsonObject& line)
{
    m_playersCategory = getIn(line, u"booking.players_category", QJsonArray()).toArray();
    const PlayerCounts counts = countsFromPlayersCategory(m_playersCategory);
    for (qsizetype i = 0; i < m_selectors.size(); ++i)
        m_selectors[i]->setValue(countOf(counts, jsonToText(getIn(m_offered.at(i), u"customer_category"))));
}

// ---- OrderRoomAttributes ----

OrderRoomAttributes::OrderRoomAttributes(QJsonObject line, QJsonObject room,
                                         std::function<void(QJsonObject, bool)> onValueTap,
                                         std::function<void(QString, QString)> onText, int crossAxisCount,
                                         QMargins padding, QWidget* parent)
    : QWidget(parent), m_line(std::move(line))
{
    setObjectName(u"orderRoomAttributes"_s);
    const QJsonValue roomId = getIn(room, u"_id");
    const QJsonArray values = roomAttributeValues(roomId);
    std::vector<ui::Item> items;
    for (const QJsonValue& attribute : roomAttributes(roomId)) {
        const QString attributeId = jsonToText(getIn(attribute, u"_id"));
        items.emplace_back(
            ui::label(getInString(attribute, u"name"), ui::TextRole::Title, {.pixelSize = 16, .weight = QFont::Bold}));
        if (getInString(attribute, u"display") == u"text") {
            auto* field = ui::lineEdit({.objectName = u"attributeText_"_s + attributeId,
                                        .text = getBookingAttributeValue(attributeId),
                                        .minimumHeight = 44});
            m_fields.append({attributeId, field});
            new FocusOutFilter(field, [field, attributeId, onText] {
                if (onText)
                    onText(attributeId, field->text());
            });
            items.emplace_back(field);
            continue;
        }
        auto* grid = new QGridLayout;
        grid->setSpacing(10);
        grid->setContentsMargins(10, 10, 10, 10);
        int index = 0;
        for (const QJsonValue& v : values) {
            if (jsonToText(getIn(v, u"attribute")) != attributeId)
                continue;
            const QJsonObject value = v.toObject();
            auto* tile = new ChoiceTile(getInString(value, u"name"));
            tile->setObjectName(u"attributeValue_"_s + jsonToText(getIn(value, u"_id")));
            tile->setChosen(hasAttribute(attributeId, jsonToText(getIn(value, u"_id"))));
            m_tiles.append({value, tile});
            grid->addWidget(tile, index / std::max(crossAxisCount, 1), index % std::max(crossAxisCount, 1));
            ++index;
            connect(tile, &ChoiceTile::clicked, this, [this, value, onValueTap] {
                const bool was = hasAttribute(jsonToText(getIn(value, u"attribute")), jsonToText(getIn(value, u"_id")));
                if (onValueTap)
                    onValueTap(value, was);
            });
        }
        for (int c = 0; c < std::max(crossAxisCount, 1); ++c)
            grid->setColumnStretch(c, 1);
        items.emplace_back(grid);
    }
    items.emplace_back(ui::stretch());
    setLayout(ui::vbox(items, {.margins = padding, .spacing = 8}));
}

void OrderRoomAttributes::setLine(const QJsonObject& line)
{
    m_line = line;
    for (const ValueTile& t : std::as_const(m_tiles))
        t.tile->setChosen(hasAttribute(jsonToText(getIn(t.value, u"attribute")), jsonToText(getIn(t.value, u"_id"))));
    // A field being typed in keeps the user's text: it reports it when it loses the focus.
    for (const auto& [id, field] : std::as_const(m_fields)) {
        if (!field->hasFocus())
            field->setText(getBookingAttributeValue(id));
    }
}

bool OrderRoomAttributes::hasAttribute(const QString& attributeId, const QString& valueId) const
{
    for (const QJsonValue& entry : getIn(m_line, u"booking.room_attributes", QJsonArray()).toArray()) {
        if (jsonToText(getIn(entry, u"attribute")) == attributeId && jsonToText(getIn(entry, u"value")) == valueId)
            return true;
    }
    return false;
}

QString OrderRoomAttributes::getBookingAttributeValue(const QString& attributeId) const
{
    QString text;
    for (const QJsonValue& entry : getIn(m_line, u"booking.room_attributes", QJsonArray()).toArray()) {
        if (jsonToText(getIn(entry, u"attribute")) == attributeId)
            text = jsonToText(getIn(entry, u"value"));
    }
    return text;
}

ChoiceTile* OrderRoomAttributes::valueTile(const QString& valueId) const
{
    for (const ValueTile& t : m_tiles) {
        if (jsonToText(getIn(t.value, u"_id")) == valueId)
            return t.tile;
    }
    return nullptr;
}

QLineEdit* OrderRoomAttributes::textField(const QString& attributeId) const
{
    for (const auto& [id, field] : m_fields) {
        if (id == attributeId)
            return field;
    }
    return nullptr;
}
