#include "ui/slots/slot_grid_view.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/slots/calendar_full.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr int kGap = 10;
constexpr int kTop = 20;
constexpr qreal kRatio = 1.618;
} // namespace

OrderRoomSlotsAvailability::OrderRoomSlotsAvailability(int crossAxisCount, QWidget* parent)
    : QWidget(parent), m_columns(std::max(crossAxisCount, 1))
{
    setObjectName(u"orderRoomSlotsAvailability"_s);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
}

void OrderRoomSlotsAvailability::setSlots(const QJsonArray& slotList)
{
    m_slots = slotList;
    m_tiles = slotTiles(slotList);
    updateGeometry();
    update();
}

void OrderRoomSlotsAvailability::setSelectedSlotId(const QString& slotId)
{
    if (m_selectedId == slotId)
        return;
    m_selectedId = slotId;
    update();
}

int OrderRoomSlotsAvailability::heightForWidth(int width) const
{
    const int rows = (int(m_tiles.size()) + m_columns - 1) / m_columns;
    const qreal tileWidth = (width - kGap * (m_columns - 1)) / qreal(m_columns);
    return kTop + int(std::ceil(rows * tileWidth / kRatio + kGap * std::max(rows - 1, 0)));
}

QSize OrderRoomSlotsAvailability::sizeHint() const { return {600, heightForWidth(600)}; }

QRectF OrderRoomSlotsAvailability::tile(int index, int width) const
{
    const qreal tileWidth = (width - kGap * (m_columns - 1)) / qreal(m_columns);
    const qreal tileHeight = tileWidth / kRatio;
    const int row = index / m_columns;
    const int column = index % m_columns;
    return {column * (tileWidth + kGap), kTop + row * (tileHeight + kGap), tileWidth, tileHeight};
}

QRect OrderRoomSlotsAvailability::tileRect(int index) const { return tile(index, width()).toRect(); }

void OrderRoomSlotsAvailability::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect visible = event->rect();
    for (int i = 0; i < m_tiles.size(); ++i) {
        const QRectF r = tile(i, width());
        if (!r.intersects(visible))
            continue;
        const SlotTile& t = m_tiles.at(i);
        const bool outlined = !m_selectedId.isEmpty() && jsonToText(getIn(m_slots.at(i), u"slotId")) == m_selectedId;
        const QColor fill = theme::color(outlined ? tw_colors::grey800 : app_colors::primary);
        if (t.striped) {
            paintContainerPattern(painter, r, fill, theme::color(tw_colors::grey800));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(r, 8, 8);
        }
        if (outlined) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(theme::color(app_colors::primary), 2));
            painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
        }
        painter.setPen(Qt::white);
        painter.setFont(theme::font(18, QFont::DemiBold));
        const QRectF timeRect = t.occupancy.isEmpty() ? r : r.adjusted(0, 0, 0, -r.height() / 3);
        painter.drawText(timeRect, Qt::AlignCenter, t.time);
        if (!t.occupancy.isEmpty()) {
            const char32_t glyph = t.teams ? icons::users : icons::user;
            const QRectF line = r.adjusted(0, r.height() / 2, 0, -4);
            painter.setPen(theme::color(tw_colors::grey400));
            QFont icon = theme::iconFont(11);
            QFont text = theme::font(12);
            const QString glyphText = QString::fromUcs4(&glyph, 1);
            const qreal iconWidth = QFontMetricsF(icon).horizontalAdvance(glyphText) + 4;
            const qreal textWidth = QFontMetricsF(text).horizontalAdvance(t.occupancy);
            const qreal x = line.center().x() - (iconWidth + textWidth) / 2;
            painter.setFont(icon);
            painter.drawText(QRectF(x, line.top(), iconWidth, line.height()), Qt::AlignVCenter | Qt::AlignLeft,
                             glyphText);
            painter.setFont(text);
            painter.drawText(QRectF(x + iconWidth, line.top(), textWidth + 2, line.height()),
                             Qt::AlignVCenter | Qt::AlignLeft, t.occupancy);
        }
    }
}

void OrderRoomSlotsAvailability::mouseReleaseEvent(QMouseEvent* event)
{
    for (int i = 0; i < m_tiles.size(); ++i) {
        if (tile(i, width()).contains(event->position())) {
            tapTile(i);
            return;
        }
    }
}

void OrderRoomSlotsAvailability::tapTile(int index)
{
    if (index < 0 || index >= m_slots.size())
        return;
    const QJsonObject slot = m_slots.at(index).toObject();
    if (slotAvailable(slot)) {
        Q_EMIT slotPicked(slot);
        return;
    }
    runFor(
        this, OrderRoomSlotsAvailabilityAlert::ask(slotDetails(slot)),
        [this, slot](bool anyway) {
            if (anyway)
                Q_EMIT slotPicked(slot);
        },
        "slot alert");
}

// ---- alert ----

namespace {
SuperDialogOptions alertOptions(const QStringList& details)
{
    auto* icon = new QLabel(app_icons::glyph(icons::warning));
    icon->setFont(theme::iconFont(40));
    icon->setAlignment(Qt::AlignCenter);
    ui::setTextColor(icon, tw_colors::red400);
    auto* lines = new QWidget;
    std::vector<ui::Item> items;
    for (const QString& line : alertLines(details))
        items.emplace_back(
            ui::label(line, ui::TextRole::Body, {.objectName = u"slotAlertLine"_s, .alignment = Qt::AlignCenter}));
    items.emplace_back(ui::stretch());
    lines->setLayout(ui::vbox(items, {.spacing = 6}));
    auto* scroll = ui::scrollArea(lines, {.touch = false});
    auto* content = new QWidget;
    content->setLayout(ui::vbox({icon,
                                 ui::label(i18n(u"slot.not_available"_s), ui::TextRole::Title,
                                           {.objectName = u"slotAlertTitle"_s,
                                            .alignment = Qt::AlignCenter,
                                            .pixelSize = 18,
                                            .weight = QFont::DemiBold}),
                                 ui::Item(scroll, 1)},
                                {.spacing = 10}));
    SuperDialogOptions options;
    options.showTitle = false;
    options.content = content;
    options.size = DialogSize{.width = {.share = 0.3, .atLeast = 360}, .height = {.share = 0.3, .atLeast = 260}};
    options.closeLabel = i18n(u"general.cancel"_s);
    options.validateLabel = i18n(u"general.add_anyway"_s);
    return options;
}
} // namespace

OrderRoomSlotsAvailabilityAlert::OrderRoomSlotsAvailabilityAlert(const QStringList& details, QWidget* parent)
    : SuperDialog(alertOptions(details), parent)
{
    setObjectName(u"slotAvailabilityAlert"_s);
}

QCoro::Task<bool> OrderRoomSlotsAvailabilityAlert::ask(QStringList details)
{
    auto* dialog = new OrderRoomSlotsAvailabilityAlert(details, hostWindow());
    const int result = co_await showDialog(dialog);
    co_return result == QDialog::Accepted;
}
