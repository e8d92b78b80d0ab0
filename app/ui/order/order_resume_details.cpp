#include "ui/order/order_resume_details.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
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

#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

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
    if (!t.bottom.isEmpty() || !t.tickets.isEmpty())
        ++lines;
    return lines + int(t.subRows.size());
}

class OrderRowDelegate final : public PaintedRowDelegate
{
public:
    explicit OrderRowDelegate(OrderResumeDetails* owner) : PaintedRowDelegate(owner), m_owner(owner) {}

    // Rows are as tall as their texts.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        Q_UNUSED(option);
        const int lines = textLines(m_owner->rowText(index.row()));
        // Rows take the list's width: the price column stays in view.
        return {m_owner->view()->viewport()->width(), std::max(52, 2 * kPad + lines * kLine + 2)};
    }

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        const OrderRowText& t = m_owner->rowText(row);
        const QRect r(option.rect.topLeft(), QSize(m_owner->view()->viewport()->width(), option.rect.height()));
        if (m_owner->rowSelected(row))
            painter.fillRect(r, theme::color(tw_colors::grey700));
        if (option.state & QStyle::State_HasFocus) {
            painter.setPen(theme::color(app_colors::primary));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
        // Divider under the row.
        painter.setPen(theme::color(tw_colors::grey600));
        painter.drawLine(r.bottomLeft(), r.bottomRight());

        // Quantity badge.
        const QRect badge(r.left() + kPad, r.top() + kPad, kBadge, 24);
        painter.setPen(Qt::white);
        painter.drawRoundedRect(badge, 4, 4);
        painter.setFont(theme::font(13));
        painter.drawText(badge, Qt::AlignCenter, t.quantity);

        // Price column.
        const QRect price(r.right() - kPad - kPrice, r.top() + kPad, kPrice, kLine);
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
        int x = badge.right() + 10;
        const int width = price.left() - 8 - x;
        int y = r.top() + kPad;
        auto line = [&](const QString& text, Argb color, int size = 13, bool bold = false) {
            if (text.isEmpty())
                return;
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
            painter.setBrush(
                theme::color(t.mark == OrderRowText::Mark::NotSent ? tw_colors::red400 : tw_colors::amber500));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPoint(x + titleWidth + 8, titleY + kLine / 2), 4, 4);
            painter.setBrush(Qt::NoBrush);
        }
        line(t.detail, t.detailMuted ? app_colors::whiteOpacity50 : app_colors::white);
        line(t.reference, app_colors::primary, 12);
        line(t.discount, app_colors::primary, 12);
        line(t.shipping, t.shippingMuted ? app_colors::whiteOpacity50 : app_colors::primary, 12);
        line(t.voucher, t.voucherMuted ? app_colors::whiteOpacity50 : app_colors::primary, 12);
        if (!t.bottom.isEmpty() || !t.tickets.isEmpty()) {
            line(t.bottom + (t.bottom.isEmpty() ? QString() : u" "_s) + t.tickets, app_colors::whiteOpacity75, 12);
        }
        for (const QString& sub : t.subRows)
            line(sub, app_colors::whiteOpacity75, 12);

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

} // namespace

OrderResumeDetails::OrderResumeDetails(OrderResumeDetailsOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("orderResumeDetails"));
    m_model = new JsonListModel(this);
    m_model->setRoles({{Qt::DisplayRole, QStringLiteral("_id")}});
    // The list and the footer are made in the details, not moved in by the layout: under the app's style
    // sheet a widget moved into another is styled again with all it holds, and a live screen makes one
    // of these per order card.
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
    ui::touchScroll(m_view);
    connect(m_view, &QListView::activated, this, [this](const QModelIndex& index) {
        // Enter on the current row: the tap of the plain form, the opening of the swipe form.
        if (!m_view->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, m_view))
            tapRow(index.row(), QPoint(0, 0), m_view->viewport()->width());
    });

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
    setLayout(ui::vbox({{m_view, 1}, ui::divider(Qt::Horizontal, this), footer}));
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
    m_model->setRecords(lines);
    m_view->doItemsLayout();
    m_view->viewport()->update();
    refreshFooter();
}

void OrderResumeDetails::refreshFooter()
{
    const QJsonObject& order = m_options.order;
    // Without an order (or its formatted total) the total is still money: "0,00 €", never a bare "0".
    const QString formatted = getInString(order, u"amount_charged_formatted");
    m_total->setText(formatted.isEmpty() ? formatCents(centsOf(getIn(order, u"amount_charged", QJsonValue())))
                                         : formatted);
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
    m_view->viewport()->update();
}

void OrderResumeDetails::setOpenRow(int row)
{
    m_openRow = row;
    m_view->viewport()->update();
}

const OrderRowText& OrderResumeDetails::rowText(int row) const
{
    static const OrderRowText empty;
    return row >= 0 && row < m_texts.size() ? m_texts[row] : empty;
}

bool OrderResumeDetails::rowSelected(int row) const
{
    if (locked() || publicExpiring() || m_options.lineSelected.isEmpty())
        return false;
    return m_model->record(row).value(u"_id"_s) == m_options.lineSelected.value(u"_id"_s);
}

QStringList OrderResumeDetails::rowActions(int row) const
{
    const QJsonObject line = m_model->record(row);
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
    const QJsonObject line = m_model->record(row);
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
