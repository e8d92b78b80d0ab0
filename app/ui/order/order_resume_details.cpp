#include "ui/order/order_resume_details.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "domain/payment/shown_money.h"
#include "domain/settings.h"
#include "ui/common/app_icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/painted_rows.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/order/line_action.h"
#include "ui/order/order_row_text.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPad = 8;
constexpr int kBadge = 34;
constexpr int kPrice = 90;
constexpr int kLine = 18;

int textLines(const OrderRowText& t)
{
    int lines = 1;
    for (const QString* s : {&t.detail, &t.reference, &t.discount, &t.shipping, &t.voucher})
        if (!s->isEmpty())
            ++lines;
    if (t.detail.isEmpty() && t.commentIcon)
        ++lines;
    if (!t.bottom.isEmpty() || !t.tickets.isEmpty())
        ++lines;
    return lines + int(t.subRows.size());
}

int rowHeight(const OrderRowText& t) { return std::max(52, 2 * kPad + textLines(t) * kLine + 2); }

// The quantity badge of a row whose top left corner is `topLeft`.
QRect quantityBadge(QPoint topLeft) { return {topLeft.x() + kPad, topLeft.y() + kPad, kBadge, 24}; }

// Where the parts of a row `r` go.
struct RowBoxes
{
    QRect badge;
    QRect price;
    int textX = 0;
    int textWidth = 0;
    // The sub-rows, one line each, scrolled sideways together. Below the price column they take the
    // row's width up to its padding.
    QRect subRows;
};

RowBoxes rowBoxes(const OrderRowText& t, QRect r)
{
    RowBoxes b;
    b.badge = quantityBadge(r.topLeft());
    b.price = QRect(r.right() - kPad - kPrice, r.top() + kPad, kPrice, kLine);
    b.textX = b.badge.right() + 10;
    b.textWidth = b.price.left() - 8 - b.textX;
    const int above = textLines(t) - int(t.subRows.size());
    const int priceLines = t.struckPrice.isEmpty() ? 1 : 2;
    const int right = above >= priceLines ? r.right() - kPad : b.price.left() - 8;
    b.subRows =
        QRect(b.textX, r.top() + kPad + above * kLine, std::max(0, right - b.textX), int(t.subRows.size()) * kLine);
    return b;
}

QFont subRowFont() { return theme::font(12); }

// How far the sub-rows of a row scroll: their widest text past their box.
int subRowsMaximum(const OrderRowText& t, int boxWidth)
{
    const QFontMetrics metrics(subRowFont());
    int widest = 0;
    for (const QString& sub : t.subRows)
        widest = std::max(widest, metrics.horizontalAdvance(sub));
    return std::max(0, widest - boxWidth);
}

// One sub-row from `at` on, in 75 % white but for its accents: amounts half-white, ticket counts in
// the primary colour.
void paintSubRow(QPainter& painter, QPoint at, const QString& text, const QList<SubRowAccent>& accents)
{
    const QFontMetrics metrics = painter.fontMetrics();
    int x = at.x();
    const auto part = [&](qsizetype from, qsizetype length, Argb color) {
        if (length <= 0)
            return;
        const QString piece = text.mid(from, length);
        painter.setPen(theme::color(color));
        painter.drawText(QRect(x, at.y(), 1 << 20, kLine), Qt::AlignLeft | Qt::AlignVCenter, piece);
        x += metrics.horizontalAdvance(piece);
    };
    qsizetype done = 0;
    for (const SubRowAccent& accent : accents) {
        part(done, accent.from - done, app_colors::whiteOpacity75);
        part(accent.from, accent.length,
             accent.kind == SubRowAccent::Kind::Tickets ? app_colors::primary : app_colors::whiteOpacity50);
        done = accent.from + accent.length;
    }
    part(done, text.size() - done, app_colors::whiteOpacity75);
}

// One row as both forms of the list draw it; `r` spans the list's width.
void paintOrderRow(QPainter& painter, const OrderRowText& t, QRect r, bool selected, bool focused, int subOffset)
{
    const RowBoxes boxes = rowBoxes(t, r);
    if (selected)
        painter.fillRect(r, theme::color(tw_colors::grey700));
    if (focused) {
        painter.setPen(theme::color(app_colors::primary));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // Divider under the row.
    painter.setPen(theme::color(tw_colors::grey600));
    painter.drawLine(r.bottomLeft(), r.bottomRight());

    // Quantity badge.
    const QRect& badge = boxes.badge;
    painter.setPen(Qt::white);
    painter.drawRoundedRect(badge, 4, 4);
    painter.setFont(theme::font(13));
    painter.drawText(badge, Qt::AlignCenter, t.quantity);

    // Price column.
    const QRect& price = boxes.price;
    painter.setFont(theme::font(14));
    painter.drawText(price, Qt::AlignRight | Qt::AlignVCenter, t.price);
    if (!t.struckPrice.isEmpty()) {
        QFont struck = theme::font(11);
        struck.setStrikeOut(true);
        painter.setFont(struck);
        painter.setPen(theme::color(app_colors::whiteOpacity50));
        painter.drawText(price.translated(0, kLine), Qt::AlignRight | Qt::AlignVCenter, t.struckPrice);
    }

    // Description.
    const int x = boxes.textX;
    // Lines beside the price column stop before it; the lines under it take the row's width.
    const int priceBottom = price.top() + (t.struckPrice.isEmpty() ? 1 : 2) * kLine;
    const int fullWidth = r.right() - kPad - x;
    int y = r.top() + kPad;
    int width = boxes.textWidth;
    auto line = [&](const QString& text, Argb color, int size = 13, bool bold = false) {
        if (text.isEmpty())
            return;
        width = y >= priceBottom ? fullWidth : boxes.textWidth;
        painter.setPen(theme::color(color));
        painter.setFont(theme::font(size, bold ? QFont::DemiBold : QFont::Normal));
        painter.drawText(QRect(x, y, width, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, width));
        y += kLine;
    };
    const int titleY = y;
    line(t.title.isEmpty() ? u" "_s : t.title, app_colors::white, 14, true);
    if (t.mark != OrderRowText::Mark::None) {
        painter.setFont(theme::font(14, QFont::DemiBold));
        const int titleWidth = std::min(width - 12, painter.fontMetrics().horizontalAdvance(t.title));
        painter.setBrush(theme::color(t.mark == OrderRowText::Mark::NotSent ? tw_colors::red400 : tw_colors::amber500));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(x + titleWidth + 8, titleY + kLine / 2), 4, 4);
        painter.setBrush(Qt::NoBrush);
    }
    if (t.commentIcon) {
        // The booking's note mark ends the detail: the text gives up its room rather than the mark.
        width = y >= priceBottom ? fullWidth : boxes.textWidth;
        painter.setFont(theme::iconFont(12));
        const QString glyph = app_icons::glyph(line_glyphs::comment);
        const int markWidth = painter.fontMetrics().horizontalAdvance(glyph);
        painter.setFont(theme::font(13));
        const int room = std::max(0, width - markWidth - 6);
        const QString detail = painter.fontMetrics().elidedText(t.detail, Qt::ElideRight, room);
        const int textWidth = detail.isEmpty() ? 0 : painter.fontMetrics().horizontalAdvance(detail) + 6;
        painter.setPen(theme::color(t.detailMuted ? app_colors::whiteOpacity50 : app_colors::white));
        painter.drawText(QRect(x, y, room, kLine), Qt::AlignLeft | Qt::AlignVCenter, detail);
        painter.setPen(theme::color(app_colors::primary));
        painter.setFont(theme::iconFont(12));
        painter.drawText(QRect(x + textWidth, y, markWidth, kLine), Qt::AlignLeft | Qt::AlignVCenter, glyph);
        y += kLine;
    } else {
        line(t.detail, t.detailMuted ? app_colors::whiteOpacity50 : app_colors::white);
    }
    line(t.reference, app_colors::primary, 12);
    line(t.discount, app_colors::primary, 12);
    line(t.shipping, t.shippingMuted ? app_colors::whiteOpacity50 : app_colors::primary, 12);
    line(t.voucher, t.voucherMuted ? app_colors::whiteOpacity50 : app_colors::primary, 12);
    if (!t.bottom.isEmpty() || !t.tickets.isEmpty()) {
        line(t.bottom + (t.bottom.isEmpty() ? QString() : u" "_s) + t.tickets, app_colors::whiteOpacity75, 12);
    }
    if (!t.subRows.isEmpty()) {
        // Whole texts, cut only by their box, which a sideways drag moves along them.
        painter.save();
        painter.setClipRect(boxes.subRows, Qt::IntersectClip);
        painter.setFont(subRowFont());
        int top = boxes.subRows.top();
        for (qsizetype i = 0; i < t.subRows.size(); ++i) {
            paintSubRow(painter, QPoint(boxes.subRows.left() - subOffset, top), t.subRows[i], t.subRowAccents.value(i));
            top += kLine;
        }
        painter.restore();
    }
}

class OrderRowDelegate final : public PaintedRowDelegate
{
public:
    explicit OrderRowDelegate(OrderResumeDetails* owner) : PaintedRowDelegate(owner), m_owner(owner) {}

    // Rows are as tall as their texts.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        Q_UNUSED(option);
        // Rows take the list's width: the price column stays in view.
        return {m_owner->view()->viewport()->width(), rowHeight(m_owner->rowText(index.row()))};
    }

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        const OrderRowText& t = m_owner->rowText(row);
        const QRect r(option.rect.topLeft(), QSize(m_owner->view()->viewport()->width(), option.rect.height()));
        paintOrderRow(painter, t, r, m_owner->rowSelected(row), option.state & QStyle::State_HasFocus,
                      m_owner->subRowsOffset(row));

        // The open row of the swipe form: its actions over the right half.
        if (m_owner->swipeForm() && m_owner->openRow() == row) {
            const QStringList actions = m_owner->rowActions(row);
            const QRect area(r.left() + r.width() / 2, r.top(), r.width() / 2, r.height() - 1);
            painter.fillRect(area, theme::color(tw_colors::grey900));
            const int w = actions.isEmpty() ? 0 : area.width() / int(actions.size());
            for (int i = 0; i < actions.size(); ++i) {
                const QRect cell(area.left() + i * w, area.top(), w, area.height());
                const Argb color = actions[i] == u"remove"     ? tw_colors::red400
                                   : actions[i] == u"discount" ? app_colors::primary
                                                               : tw_colors::grey600;
                painter.fillRect(cell.adjusted(2, 2, -2, -2), theme::color(color));
                painter.setPen(Qt::white);
                painter.setFont(theme::iconFont(20));
                const char32_t glyph = actions[i] == u"remove"     ? line_glyphs::trash
                                       : actions[i] == u"discount" ? line_glyphs::percent
                                                                   : line_glyphs::pen;
                painter.drawText(cell, Qt::AlignCenter, app_icons::glyph(glyph));
            }
        }
    }

public:
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        auto* mouse = dynamic_cast<QMouseEvent*>(event);
        if (!mouse)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressX = mouse->position().x();
            m_swiped = false;
            return false;
        }
        if (event->type() == QEvent::MouseMove && m_owner->swipeForm() && !m_swiped
            && m_pressX - mouse->position().x() > 30) {
            m_swiped = true;
            m_owner->setOpenRow(index.row());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && !m_swiped) {
            m_owner->tapRow(index.row(), mouse->position().toPoint() - option.rect.topLeft(),
                            m_owner->view()->viewport()->width());
            return true;
        }
        return false;
    }

private:
    OrderResumeDetails* m_owner;
    double m_pressX = 0;
    bool m_swiped = false;
};

// The thin bar of a touch list (the theme's QAbstractScrollArea[touchScroll="true"] QScrollBar rules):
// 4 pixels wide, no arrows, a handle of radius 2 at least 24 pixels long.
constexpr int kBarWidth = 4;
constexpr int kBarHandleMin = 24;

} // namespace

// The rows of a details that only shows them: laid out and painted as the item view lays out and
// paints them (rows as tall as their texts from the top, the thin bar at the right edge while they
// overflow), scrolled by drag and wheel, a tap on a row handed to the details. A row of order cards
// makes one per card, where an item view would make a viewport, two bar containers and two bars,
// each styled twice, and paint its bar through the style.
class PaintedOrderLines final : public QWidget
{
public:
    explicit PaintedOrderLines(OrderResumeDetails* owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(u"orderLines"_s);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        ui::dragScroll(this,
                       {.minimum = [] { return 0; },
                        .maximum = [this] { return maximum(); },
                        .value = [this] { return m_offset; },
                        .scrollTo = [this](int value) { scrollTo(value); }},
                       [this](QPoint point) -> std::optional<ui::SidewaysRow> {
                           const int row = rowAt(point);
                           if (row < 0)
                               return std::nullopt;
                           return m_owner->sidewaysRowAt(row, QRect(0, rowTop(row), rowsWidth(), m_heights[row]),
                                                         point);
                       });
    }

    // An item view's hints, so that the details' column shares its room as it did.
    QSize sizeHint() const override { return {256, 192}; }
    QSize minimumSizeHint() const override { return {36, 36}; }

    // The rows' heights, after the details' order changed.
    void setRows(QList<int> heights)
    {
        m_heights = std::move(heights);
        m_content = std::accumulate(m_heights.begin(), m_heights.end(), 0);
        m_offset = std::clamp(m_offset, 0, maximum());
        update();
    }

    int maximum() const { return std::max(0, m_content - height()); }
    int offset() const { return m_offset; }
    bool barShown() const { return maximum() > 0; }
    // The rows' width: the widget's, less the bar while it shows.
    int rowsWidth() const { return width() - (barShown() ? kBarWidth : 0); }
    QRect barHandle() const
    {
        if (!barShown())
            return {};
        const int length = height();
        const int range = maximum();
        int handle = int(qint64(length) * length / (range + length));
        handle = std::min(std::max(handle, kBarHandleMin), length);
        const int top = QStyle::sliderPositionFromValue(0, range, m_offset, length - handle);
        return {width() - kBarWidth, top, kBarWidth, handle};
    }

    void scrollTo(int offset)
    {
        offset = std::clamp(offset, 0, maximum());
        if (offset == m_offset)
            return;
        m_offset = offset;
        update();
    }

    // The row under a point of the widget; -1 when none.
    int rowAt(QPoint point) const
    {
        if (point.x() < 0 || point.x() >= rowsWidth())
            return -1;
        int top = -m_offset - m_overshoot;
        for (int row = 0; row < m_heights.size(); ++row) {
            if (point.y() >= top && point.y() < top + m_heights[row])
                return row;
            top += m_heights[row];
        }
        return -1;
    }
    int rowTop(int row) const
    {
        return std::accumulate(m_heights.begin(), m_heights.begin() + row, 0) - m_offset - m_overshoot;
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ScrollPrepare) {
            auto* prepare = static_cast<QScrollPrepareEvent*>(event);
            prepare->setViewportSize(QSizeF(rowsWidth(), height()));
            prepare->setContentPosRange(QRectF(0, 0, 0, maximum()));
            prepare->setContentPos(QPointF(0, m_offset));
            prepare->accept();
            return true;
        }
        if (event->type() == QEvent::Scroll) {
            const auto* scroll = static_cast<QScrollEvent*>(event);
            m_overshoot = int(scroll->overshootDistance().y());
            m_offset = std::clamp(int(scroll->contentPos().y()), 0, maximum());
            update();
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const int width = rowsWidth();
        painter.fillRect(QRect(0, 0, width, height()) & event->rect(), palette().brush(QPalette::Base));
        int top = -m_offset - m_overshoot;
        for (int row = 0; row < m_heights.size() && top < height(); ++row) {
            const QRect r(0, top, width, m_heights[row]);
            top += m_heights[row];
            if (!r.intersects(event->rect()))
                continue;
            painter.save();
            paintOrderRow(painter, m_owner->rowText(row), r, m_owner->rowSelected(row), false,
                          m_owner->subRowsOffset(row));
            painter.restore();
        }
        if (barShown()) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath handle;
            handle.addRoundedRect(QRectF(barHandle()), 2, 2);
            painter.fillPath(handle, theme::color(app_colors::whiteOpacity50));
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // As an item view: a tap on a row goes to the details, a tap below the rows to nobody.
        if (event->button() == Qt::LeftButton) {
            const QPoint point = event->position().toPoint();
            const int row = rowAt(point);
            if (row >= 0)
                m_owner->tapRow(row, point - QPoint(0, rowTop(row)), rowsWidth());
        }
        event->accept();
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void wheelEvent(QWheelEvent* event) override
    {
        // As a list's bar: three steps of a row per notch, never more than a page.
        int delta = event->pixelDelta().y();
        if (delta == 0) {
            const int step = m_heights.isEmpty() ? 0 : m_heights.first();
            delta = std::clamp(int(event->angleDelta().y() / 120.0 * QApplication::wheelScrollLines() * step),
                               -height(), height());
        }
        const int before = m_offset;
        scrollTo(m_offset - delta);
        event->setAccepted(m_offset != before);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_offset = std::clamp(m_offset, 0, maximum());
    }

private:
    OrderResumeDetails* m_owner;
    QList<int> m_heights;
    int m_content = 0;
    int m_offset = 0;
    int m_overshoot = 0;
};

OrderResumeDetails::OrderResumeDetails(OrderResumeDetailsOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("orderResumeDetails"));
    // The list and the footer are made in the details, not moved in by the layout: under the app's style
    // sheet a widget moved into another is styled again with all it holds, and a live screen makes one
    // of these per order card.
    QWidget* rows = nullptr;
    if (m_options.paintedRows) {
        m_painted = new PaintedOrderLines(this);
        rows = m_painted;
    } else {
        m_model = new JsonListModel(this);
        m_model->setRoles({{Qt::DisplayRole, QStringLiteral("_id")}});
        m_view = new QListView(this);
        m_view->setObjectName(QStringLiteral("orderLines"));
        m_view->setItemDelegate(new OrderRowDelegate(this));
        m_view->setModel(m_model);
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setResizeMode(QListView::Adjust);
        m_view->setSelectionMode(QAbstractItemView::NoSelection);
        m_view->setMouseTracking(false);
        ui::touchScroll(m_view, [this](QPoint point) -> std::optional<ui::SidewaysRow> {
            const QModelIndex index = m_view->indexAt(point);
            if (!index.isValid())
                return std::nullopt;
            QRect r = m_view->visualRect(index);
            r.setWidth(m_view->viewport()->width());
            return sidewaysRowAt(index.row(), r, point);
        });
        connect(m_view, &QListView::activated, this, [this](const QModelIndex& index) {
            // Enter on the current row: the tap of the plain form, the opening of the swipe form.
            if (!m_view->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, m_view))
                tapRow(index.row(), QPoint(0, 0), m_view->viewport()->width());
        });
        rows = m_view;
    }

    // The total and the taxes are amounts and short captions on one line: not wrapped, they are not
    // measured anew at every width the column tries while it is laid out.
    m_total = ui::label(
        QString(), ui::TextRole::Title,
        {.objectName = QStringLiteral("orderTotal"), .alignment = Qt::AlignRight, .pixelSize = 18, .wordWrap = false});
    m_taxes = new QVBoxLayout;
    m_taxes->setSpacing(2);
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("orderFooter"));
    footer->setLayout(ui::vbox(
        {ui::hbox({ui::label(i18n(u"general.total"_s), ui::TextRole::Title, {.pixelSize = 18, .wordWrap = false}),
                   {m_total, 1}}),
         m_taxes},
        {.margins = {10, 8, 10, 8}, .spacing = 4}));
    setLayout(ui::vbox({{rows, 1}, ui::divider(Qt::Horizontal, this), footer}));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, theme::color(tw_colors::grey800));
    setPalette(p);
    setOrder(m_options.order);
}

OrderResumeDetails::~OrderResumeDetails() = default;

bool OrderResumeDetails::locked() const { return getInBool(m_options.order, u"locked"); }

bool OrderResumeDetails::publicExpiring() const
{
    if (m_options.order.isEmpty())
        return false;
    const QJsonValue source = m_options.order.value(u"source"_s);
    const bool isPublic = source.isUndefined() || source.isNull() || source == u"public"_s;
    const QJsonValue expires = m_options.order.value(u"expires_on"_s);
    return isPublic && !expires.isUndefined() && !expires.isNull();
}

bool OrderResumeDetails::swipeForm() const { return m_options.editable && !locked(); }

void OrderResumeDetails::setOrder(const QJsonObject& order)
{
    m_options.order = order;
    const QJsonArray lines = order.value(u"lines"_s).toArray();
    const bool live = settings::livePreparationEnabled();
    m_texts.clear();
    m_texts.reserve(lines.size());
    for (const QJsonValue& line : lines)
        m_texts.append(orderRowText(order, line.toObject(), true, live));
    m_openRow = -1;
    m_subOffsets.clear();
    m_lines = lines;
    if (m_painted) {
        QList<int> heights;
        heights.reserve(m_texts.size());
        for (const OrderRowText& text : std::as_const(m_texts))
            heights.append(rowHeight(text));
        m_painted->setRows(std::move(heights));
    } else {
        m_model->setRecords(lines);
        m_view->doItemsLayout();
        m_view->viewport()->update();
    }
    refreshFooter();
}

void OrderResumeDetails::refreshFooter()
{
    const QJsonObject& order = m_options.order;
    // Without an order the total is still money: "0,00 €", never a bare "0"; a total not in whole cents
    // is not known (`orderTotalText`).
    m_total->setText(orderTotalText(order));
    // Every fetch hands the order again, mostly with the same taxes: a row standing takes its new texts
    // (a label given its own text again does nothing), and rows are made or taken away only when the
    // number of taxes changes.
    const QJsonArray taxes = order.value(u"taxes"_s).toArray();
    while (m_taxRows.size() > taxes.size()) {
        TaxRow gone = m_taxRows.takeLast();
        delete gone.row;
    }
    for (qsizetype i = 0; i < taxes.size(); ++i) {
        const QJsonValue tax = taxes.at(i);
        const QString caption = i18n(u"general.vat"_s) + u' ' + jsonToText(getIn(tax, u"tax_percent", 0)) + u"%"_s;
        const QString amount = formatCurrency(getInNumber(tax, u"amount_tax", 0) / 100.0);
        if (i < m_taxRows.size()) {
            m_taxRows[i].caption->setText(caption);
            m_taxRows[i].amount->setText(amount);
            continue;
        }
        // Made in the footer: a row made apart would be styled again with its labels when put in.
        auto* row = new QWidget(m_taxes->parentWidget());
        auto* amountLabel =
            ui::label(amount, ui::TextRole::Muted, {.alignment = Qt::AlignRight, .wordWrap = false, .parent = row});
        auto* captionLabel = ui::label(caption, ui::TextRole::Muted, {.wordWrap = false, .parent = row});
        row->setLayout(ui::hbox({captionLabel, {amountLabel, 1}}));
        m_taxes->addWidget(row);
        m_taxRows.append({.row = row, .caption = captionLabel, .amount = amountLabel});
    }
}

void OrderResumeDetails::setSelectedLine(const QJsonObject& line)
{
    m_options.lineSelected = line;
    updateRows();
}

void OrderResumeDetails::updateRows()
{
    if (m_painted)
        m_painted->update();
    else
        m_view->viewport()->update();
}

QJsonObject OrderResumeDetails::lineAt(int row) const
{
    return row >= 0 && row < m_lines.size() ? m_lines.at(row).toObject() : QJsonObject();
}

QWidget* OrderResumeDetails::rows() const { return m_painted ? static_cast<QWidget*>(m_painted) : m_view; }

void OrderResumeDetails::setOpenRow(int row)
{
    m_openRow = row;
    updateRows();
}

const OrderRowText& OrderResumeDetails::rowText(int row) const
{
    static const OrderRowText empty;
    return row >= 0 && row < m_texts.size() ? m_texts[row] : empty;
}

int OrderResumeDetails::subRowsOffset(int row) const { return m_subOffsets.value(row, 0); }

void OrderResumeDetails::setSubRowsOffset(int row, int offset)
{
    m_subOffsets.insert(row, offset);
    updateRows();
}

std::optional<ui::SidewaysRow> OrderResumeDetails::sidewaysRowAt(int row, QRect rowRect, QPoint point) const
{
    const OrderRowText& t = rowText(row);
    const QRect box = rowBoxes(t, rowRect).subRows;
    if (!box.contains(point))
        return std::nullopt;
    const int maximum = subRowsMaximum(t, box.width());
    if (maximum <= 0)
        return std::nullopt;
    auto* self = const_cast<OrderResumeDetails*>(this);
    return ui::SidewaysRow{.offset = std::min(subRowsOffset(row), maximum),
                           .maximum = maximum,
                           .thumbBand = {},
                           .thumb = 0,
                           .scrollTo = [self, row](int offset) { self->setSubRowsOffset(row, offset); }};
}

bool OrderResumeDetails::rowSelected(int row) const
{
    if (locked() || publicExpiring() || m_options.lineSelected.isEmpty())
        return false;
    return lineAt(row).value(u"_id"_s) == m_options.lineSelected.value(u"_id"_s);
}

QStringList OrderResumeDetails::rowActions(int row) const
{
    const QJsonObject line = lineAt(row);
    QStringList actions;
    const bool booking = line.contains(u"booking"_s) && !line.value(u"booking"_s).isNull();
    const double paid = numberOf(paymentBox().get(u"alreadyPaid"_s), 0);
    if (!(booking && !hasPermission(u"pos"_s, u"removeBooking"_s) && paid > 0))
        actions.append(u"remove"_s);
    const auto has = [&](const QString& key) { return line.contains(key) && !line.value(key).isNull(); };
    if (!has(u"coupon"_s) && !has(u"fee"_s) && !has(u"gift_voucher"_s) && !getInBool(line, u"is_package")) {
        actions.append(u"discount"_s);
        actions.append(u"edit"_s);
    }
    return actions;
}

void OrderResumeDetails::tapRow(int row, QPoint position, int rowWidth)
{
    // The quantity badge is a control of its own that does nothing: a press on it is no tap on its row.
    if (quantityBadge({0, 0}).contains(position))
        return;
    const QJsonObject line = lineAt(row);
    if (swipeForm()) {
        if (m_openRow == row && position.x() >= rowWidth / 2) {
            const QStringList actions = rowActions(row);
            if (actions.isEmpty())
                return;
            const int index =
                std::clamp((position.x() - rowWidth / 2) * int(actions.size()) / (rowWidth - rowWidth / 2), 0,
                           int(actions.size()) - 1);
            setOpenRow(-1);
            if (m_options.onLineAction)
                m_options.onLineAction(line, actions[index]);
            return;
        }
        setOpenRow(m_openRow == row ? -1 : row);
        return;
    }
    if (locked() || publicExpiring())
        return;
    if (m_options.onLineAction)
        m_options.onLineAction(line, QString());
}
