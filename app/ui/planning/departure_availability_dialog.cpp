#include "ui/planning/departure_availability_dialog.h"

#include "core/i18n.h"
#include "domain/planning/slot_helpers.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/common/tile_button.h"
#include "ui/common/touch_scroll.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

constexpr double kShare = 0.7;
constexpr int kTile = 300;
constexpr int kButton = 80;
constexpr int kGap = 10;

// A slot's button: its start in bold and, when it is neither private nor booked, its occupancy.
class SlotButton final : public TileButton
{
public:
    explicit SlotButton(const QJsonObject& slot, QWidget* parent = nullptr)
        : TileButton(parent), m_start(parisWallOf(slot.value(u"start").toString()).toString(u"HH:mm"_s)),
          m_title(slotShowsTitle(slot) ? getSlotTitle(slot) : QString())
    {
        setObjectName(u"availabilitySlot"_s);
        setFixedSize(kButton, kButton);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_start);
    }
    const QString& title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(isDown() ? tw_colors::grey600 : tw_colors::grey700));
        painter.drawRoundedRect(rect(), 6, 6);
        painter.setPen(Qt::white);
        painter.setFont(theme::font(12, QFont::Bold));
        const QRect top = m_title.isEmpty() ? rect() : QRect(0, 16, width(), 22);
        painter.drawText(top, Qt::AlignCenter, m_start);
        if (!m_title.isEmpty()) {
            painter.setPen(theme::color(tw_colors::grey400));
            painter.setFont(theme::font(12));
            painter.drawText(QRect(0, 42, width(), 22), Qt::AlignCenter, m_title);
        }
        paintFocusMark(painter, 6);
    }

private:
    QString m_start;
    QString m_title;
};

QWidget* roomTile(const RoomSlots& room, DepartureAvailabilityDialog* dialog)
{
    auto* tile = new QWidget;
    tile->setObjectName(u"availabilityRoom"_s);
    tile->setFixedWidth(kTile);
    tile->setMinimumHeight(kTile);
    auto* name = ui::label(availabilityRoomName(room.roomId), ui::TextRole::Title,
                           {.objectName = u"availabilityRoomName"_s, .pixelSize = 16});
    auto* buttons = new QGridLayout;
    buttons->setSpacing(kGap);
    const int perRow = (kTile + kGap) / (kButton + kGap);
    for (int i = 0; i < room.slotList.size(); ++i) {
        auto* button = new SlotButton(room.slotList.at(i));
        const QJsonObject slot = room.slotList.at(i);
        QObject::connect(button, &QAbstractButton::clicked, dialog,
                         [dialog, slot] { Q_EMIT dialog->slotSelected(slot); });
        buttons->addWidget(button, i / perRow, i % perRow, Qt::AlignLeft | Qt::AlignTop);
    }
    buttons->setColumnStretch(perRow, 1);
    auto* column = ui::vbox({name}, {.spacing = 8});
    column->addLayout(buttons);
    column->addStretch(1);
    tile->setLayout(column);
    return tile;
}

SuperDialogOptions optionsFor(QWidget* content)
{
    return {.size = DialogSize::share(kShare), .showTitle = false, .content = content, .showValidate = false};
}

} // namespace

DepartureAvailabilityDialog::DepartureAvailabilityDialog(const QJsonArray& availabilities, QWidget* parent)
    : DepartureAvailabilityDialog(groupAvailabilities(availabilities), new QWidget, parent)
{
    m_noneGiven = availabilities.isEmpty();
    build();
}

DepartureAvailabilityDialog::DepartureAvailabilityDialog(QList<RoomSlots> groups, QWidget* content, QWidget* parent)
    : SuperDialog(optionsFor(content), parent), m_groups(std::move(groups))
{
    setObjectName(u"departureAvailabilityDialog"_s);
    m_content = content;
}

void DepartureAvailabilityDialog::build()
{
    QWidget* content = m_content;
    QWidget* body = nullptr;
    // The text only when no slot was given: slots that all lack a room give an empty grid.
    if (m_noneGiven) {
        body = ui::label(i18n(u"general.no_availability"_s), ui::TextRole::Title,
                         {.objectName = u"noAvailability"_s, .alignment = Qt::AlignCenter, .pixelSize = 24});
    } else {
        auto* tiles = new QWidget;
        tiles->setObjectName(u"availabilityRooms"_s);
        auto* grid = new QGridLayout(tiles);
        grid->setSpacing(kGap);
        grid->setContentsMargins(0, 0, 0, 0);
        const int perRow = std::max(1, (optionsFor(nullptr).width + kGap) / (kTile + kGap));
        for (int i = 0; i < m_groups.size(); ++i)
            grid->addWidget(roomTile(m_groups.at(i), this), i / perRow, i % perRow, Qt::AlignTop | Qt::AlignLeft);
        grid->setRowStretch(int((m_groups.size() + perRow - 1) / perRow), 1);
        grid->setColumnStretch(perRow, 1);
        auto* area = ui::scrollArea(tiles, {.objectName = u"availabilityArea"_s, .horizontal = Qt::ScrollBarAlwaysOff});
        body = area;
    }
    content->setLayout(ui::vbox({{body, 1}}));
}
