#include "ui/planning/booking_card_painter.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kRadius = 10;
constexpr qreal kBar = 10;
constexpr qreal kMark = 20;

void square(QPainter& painter, const QRectF& box, Argb fill, std::optional<char32_t> glyph, int glyphSize,
            qreal radius = 4)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(fill));
    painter.drawRoundedRect(box, radius, radius);
    if (!glyph)
        return;
    painter.setPen(Qt::white);
    painter.setFont(theme::iconFont(glyphSize));
    painter.drawText(box, Qt::AlignCenter, app_icons::glyph(*glyph));
}

void text(QPainter& painter, const QRectF& box, const QString& value, const QFont& font, const QColor& color,
          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(value, Qt::ElideRight, box.width());
    painter.drawText(box, int(align) | Qt::TextSingleLine, shown);
}

QString initials(const QString& name)
{
    QString out;
    for (const QString& word : name.split(u' ', Qt::SkipEmptyParts)) {
        out += word.at(0).toUpper();
        if (out.size() == 2)
            break;
    }
    return out;
}

// The marks then the icon squares from `x` along `y`; gives the x after the last one.
qreal marksAndSquares(QPainter& painter, qreal x, qreal y, qreal right, const BookingCardFacts& facts, int commentSize)
{
    auto next = [&](Argb fill, std::optional<char32_t> glyph, int size) {
        if (x + kMark > right)
            return;
        square(painter, QRectF(x, y, kMark, kMark), fill, glyph, size);
        x += kMark + 5;
    };
    if (facts.nfcReady)
        next(booking_colors::nfcReady, icons::wifi, 12);
    if (facts.comment)
        next(booking_colors::comment, icons::comment, commentSize);
    if (facts.voucher)
        next(booking_colors::voucher, icons::tag, 12);
    for (const EventIconItem& item : facts.squares)
        next(eventIconColor(item), app_icons::getIconSolid(item.icon), 12);
    return x;
}

void frame(QPainter& painter, const QRectF& rect, const BookingCardFacts& facts, bool down)
{
    QPainterPath box;
    box.addRoundedRect(rect, kRadius, kRadius);
    painter.fillPath(box, theme::color(down ? tw_colors::grey700 : tw_colors::grey800));
    // Within the clip the caller set (a departures cell that scrolls its cards sideways).
    painter.setClipPath(box, Qt::IntersectClip);
    painter.fillRect(QRectF(rect.left(), rect.top(), kBar, rect.height()), theme::color(facts.roomColor));
}

// The chip row's strip, from the card's inner left (past the colour bar) to its inner right.
constexpr qreal kChipsTop = 76;
constexpr qreal kChipHeight = 18;
constexpr qreal kChipGap = 5;
// How far above and below the strip a finger may start dragging the row.
constexpr qreal kChipGrip = 6;

const QFont& chipFont()
{
    static const QFont font = theme::font(11);
    return font;
}

} // namespace

namespace booking_card {

Chips chipsOf(const BookingCardFacts& facts)
{
    Chips chips;
    if (facts.tags.isEmpty())
        return chips;
    const QFontMetricsF metrics(chipFont());
    chips.widths.reserve(facts.tags.size());
    chips.width = -kChipGap;
    for (const CardChip& chip : facts.tags) {
        const qreal width = metrics.horizontalAdvance(chip.text) + 10;
        chips.widths.append(width);
        chips.width += width + kChipGap;
    }
    return chips;
}

QRectF chipRow(const QRectF& card)
{
    const qreal left = card.left() + kBar + 10;
    return QRectF(left, card.top() + kChipsTop, card.right() - 10 - left, kChipHeight);
}

int chipRowMaximum(const QRectF& card, const Chips& chips)
{
    if (chips.widths.isEmpty())
        return 0;
    return std::max(0, int(std::ceil(chips.width - chipRow(card).width())));
}

int chipRowMaximum(const QRectF& card, const BookingCardFacts& facts) { return chipRowMaximum(card, chipsOf(facts)); }

std::optional<ui::SidewaysRow> chipSidewaysRow(const QRectF& card, const Chips& chips, QPointF point, int offset,
                                               std::function<void(int offset)> scrollTo)
{
    const QRectF row = chipRow(card);
    if (!row.adjusted(0, -kChipGrip, 0, kChipGrip).contains(point))
        return std::nullopt;
    const int maximum = chipRowMaximum(card, chips);
    return ui::SidewaysRow{.offset = std::clamp(offset, 0, maximum),
                           .maximum = maximum,
                           .scrollTo = std::move(scrollTo)};
}

} // namespace booking_card

void paintBookingCard(QPainter& painter, const QRectF& rect, const BookingCardFacts& facts, const QString& countdown,
                      int chipOffset)
{
    paintBookingCard(painter, rect, facts, booking_card::chipsOf(facts), countdown, chipOffset);
}

void paintBookingCard(QPainter& painter, const QRectF& rect, const BookingCardFacts& facts,
                      const booking_card::Chips& chips, const QString& countdown, int chipOffset)
{
    painter.setRenderHint(QPainter::Antialiasing);
    frame(painter, rect, facts, false);
    const qreal left = rect.left() + kBar + 10;
    const qreal right = rect.right() - 10;
    const QColor white(Qt::white);
    const QColor muted = theme::color(app_colors::whiteOpacity75);

    // Top right: finished mark, game masters, countdown; the lines leave them room.
    qreal cornerLeft = right;
    const qreal top = rect.top() + 10;
    if (!countdown.isEmpty()) {
        const QFont font = theme::font(14, QFont::DemiBold);
        const qreal width = QFontMetricsF(font).horizontalAdvance(countdown) + 2;
        cornerLeft -= width;
        text(painter, QRectF(cornerLeft, top, width, 20), countdown, font, theme::color(app_colors::primary));
        cornerLeft -= 6;
    }
    for (qsizetype i = facts.gameMasters.size() - 1; i >= 0; --i) {
        cornerLeft -= kMark;
        const QRectF avatar(cornerLeft, top, kMark, kMark);
        square(painter, avatar, facts.gameMasters[i].color, std::nullopt, 0, 2);
        text(painter, avatar, initials(facts.gameMasters[i].text), theme::font(9, QFont::Bold), white, Qt::AlignCenter);
        cornerLeft -= 4;
    }
    if (facts.finished) {
        cornerLeft -= kMark;
        painter.setPen(theme::color(booking_colors::finished));
        painter.setFont(theme::iconFont(16));
        painter.drawText(QRectF(cornerLeft, top, kMark, kMark), Qt::AlignCenter, app_icons::glyph(icons::userCheck));
        cornerLeft -= 4;
    }

    text(painter, QRectF(left, top, cornerLeft - left, 20), facts.roomName, theme::font(15, QFont::DemiBold), white);
    text(painter, QRectF(left, top + 22, right - left, 18), facts.timeLine(), theme::font(13), muted);
    text(painter, QRectF(left, top + 42, right - left, 20), facts.customerLine, theme::font(14), white);

    // Tag chips: a row of their own that scrolls sideways within the lines' width, cut at its edges.
    const QRectF row = booking_card::chipRow(rect);
    qreal x = row.left() - std::clamp(chipOffset, 0, booking_card::chipRowMaximum(rect, chips));
    painter.save();
    painter.setClipRect(row, Qt::IntersectClip);
    for (qsizetype i = 0; i < facts.tags.size() && i < chips.widths.size(); ++i) {
        const CardChip& chip = facts.tags[i];
        const qreal width = chips.widths[i];
        if (x >= row.right())
            break;
        if (x + width > row.left()) {
            const QRectF box(x, row.top(), width, row.height());
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::color(chip.color));
            painter.drawRoundedRect(box, 3, 3);
            text(painter, box, chip.text, chipFont(), white, Qt::AlignCenter);
        }
        x += width + kChipGap;
    }
    painter.restore();

    // The row of marks and squares, the payment state on the right.
    const qreal rowTop = rect.bottom() - 10 - kMark;
    QString payment;
    QFont paymentFont = theme::font(13, QFont::DemiBold);
    qreal paymentWidth = 0;
    if (facts.owes()) {
        payment = facts.leftToPayText;
        paymentWidth = QFontMetricsF(paymentFont).horizontalAdvance(payment) + 14;
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(booking_colors::unpaid));
        const QRectF badge(right - paymentWidth, rowTop, paymentWidth, kMark + 2);
        painter.drawRoundedRect(badge, 6, 6);
        text(painter, badge, payment, paymentFont, white, Qt::AlignCenter);
    } else {
        payment = i18n(u"order.status.completed"_s);
        paymentWidth = QFontMetricsF(paymentFont).horizontalAdvance(payment) + 4;
        text(painter, QRectF(right - paymentWidth, rowTop, paymentWidth, kMark), payment, paymentFont,
             theme::color(booking_colors::paid));
    }
    marksAndSquares(painter, left, rowTop, right - paymentWidth - 8, facts, 12);
}

void paintDepartureCard(QPainter& painter, const QRectF& rect, const BookingCardFacts& facts)
{
    painter.setRenderHint(QPainter::Antialiasing);
    frame(painter, rect, facts, false);
    const qreal left = rect.left() + kBar + 8;
    const qreal right = rect.right() - 8;
    text(painter, QRectF(left, rect.top() + 6, right - left, 18), facts.departureLine(),
         theme::font(13, QFont::DemiBold), Qt::white);
    text(painter, QRectF(left, rect.top() + 25, right - left, 18), facts.customerLine, theme::font(12),
         theme::color(app_colors::whiteOpacity75));
    const qreal x = marksAndSquares(painter, left, rect.bottom() - 6 - kMark, right, facts, 10);
    if (facts.owes() && x + kMark <= right)
        square(painter, QRectF(x, rect.bottom() - 6 - kMark, kMark, kMark), booking_colors::unpaid, icons::euroSign,
               10);
}

// ---- widgets ----

BookingCard::BookingCard(QJsonObject booking, bool showCountdown, QWidget* parent)
    : TileButton(parent), m_booking(std::move(booking)), m_facts(bookingCardFacts(m_booking)),
      m_chips(booking_card::chipsOf(m_facts)), m_showCountdown(showCountdown)
{
    setObjectName(u"bookingCard_"_s + m_facts.id);
    setAccessibleName(m_facts.roomName + u' ' + m_facts.timeLine() + u' ' + m_facts.customerLine);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumSize(booking_card::kMinWidth, booking_card::kHeight);
    // A drag along its row of chips is never a tap, even where the row fits.
    ui::dragIsNoTap(this);
    if (m_showCountdown)
        tick();
}

void BookingCard::tick()
{
    update();
    appclock::singleShot(std::chrono::seconds(1), this, [this] { tick(); });
}

QString BookingCard::countdown() const
{
    return m_showCountdown ? countdownText(m_facts.end, appclock::now()) : QString();
}

QSize BookingCard::sizeHint() const { return {360, booking_card::kHeight}; }

std::optional<ui::SidewaysRow> BookingCard::sidewaysRowAt(QPoint point)
{
    // The row may be moved by a drag that outlives the card (a list made again).
    return booking_card::chipSidewaysRow(QRectF(rect()), m_chips, point, m_chipOffset,
                                         [card = QPointer<BookingCard>(this)](int offset) {
                                             if (!card)
                                                 return;
                                             card->m_chipOffset = offset;
                                             card->update();
                                         });
}

void BookingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBookingCard(painter, QRectF(rect()), m_facts, m_chips, countdown(), m_chipOffset);
    painter.setClipping(false);
    paintFocusMark(painter, kRadius);
}

DepartureCard::DepartureCard(QJsonObject booking, QWidget* parent)
    : TileButton(parent), m_booking(std::move(booking)), m_facts(bookingCardFacts(m_booking))
{
    setObjectName(u"departureCard_"_s + m_facts.id);
    setAccessibleName(m_facts.departureLine() + u' ' + m_facts.customerLine);
    setMinimumSize(160, booking_card::kDepartureHeight);
}

QSize DepartureCard::sizeHint() const { return {200, booking_card::kDepartureHeight}; }

void DepartureCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintDepartureCard(painter, QRectF(rect()), m_facts);
    painter.setClipping(false);
    paintFocusMark(painter, kRadius);
}

BookingCardDelegate::BookingCardDelegate(QObject* parent, int spacing)
    : PaintedRowDelegate(parent, {booking_card::kMinWidth, booking_card::kHeight + spacing}), m_spacing(spacing)
{}

void BookingCardDelegate::paintRow(QPainter& painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const QRectF box = QRectF(option.rect).adjusted(0, 0, 0, -m_spacing);
    const QJsonObject booking = record(index);
    paintBookingCard(painter, box, bookingCardFacts(booking), QString(),
                     m_chipOffsets.value(booking.value(u"_id").toString(), 0));
}

std::optional<ui::SidewaysRow> BookingCardDelegate::sidewaysRowAt(QAbstractItemView* view, QPoint viewportPoint)
{
    const QModelIndex index = view->indexAt(viewportPoint);
    if (!index.isValid())
        return std::nullopt;
    const QRectF box = QRectF(view->visualRect(index)).adjusted(0, 0, 0, -m_spacing);
    const QJsonObject booking = record(index);
    const QString id = booking.value(u"_id").toString();
    return booking_card::chipSidewaysRow(box, booking_card::chipsOf(bookingCardFacts(booking)), viewportPoint,
                                         chipOffset(id),
                                         [this, id, viewport = QPointer<QWidget>(view->viewport())](int offset) {
                                             m_chipOffsets.insert(id, offset);
                                             if (viewport)
                                                 viewport->update();
                                         });
}
