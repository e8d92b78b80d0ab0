#include "ui/payment/payment_resume.h"

#include "core/colors.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/payment/payment_modes.h"
#include "domain/payment/payment_page_model.h"
#include "domain/payment/payment_status.h"
#include "domain/payment/shown_money.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/painted_rows.h"
#include "ui/common/text_fit.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/order/line_action.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

char32_t glyphOf(const QString& action)
{
    if (action == payment_actions::remove)
        return line_glyphs::trash;
    if (action == payment_actions::cardprint)
        return icons::fingerprint; // fingerprint
    if (action == payment_actions::refund)
        return icons::undo; // undo
    return icons::receipt;  // receipt
}

// A payment's optional text (its reference): nothing when the server sent none or null.
QString textOrEmpty(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined() ? QString() : jsonToText(value);
}

} // namespace

QStringList paymentRowTexts(const QJsonObject& payment)
{
    // An unreadable date shows as empty cells rather than losing the row.
    const QDateTime when = instantOf(payment.value(u"date"_s)).value_or(QDateTime());
    // The app's locale, not the machine's: a French till on an English system still says "déc.".
    const QLocale locale = appLocale();
    const bool debit = payment.value(u"balance"_s).toString() == u"debit";
    return {when.isValid() ? locale.toString(when, u"d MMM"_s) : QString(),
            when.isValid() ? locale.toString(when, u"HH:mm"_s) : QString(),
            i18n(debit ? u"payment.debit"_s : u"payment.credit"_s),
            getPaymentStatusTranslated(displayedPaymentStatus(payment)),
            getPaymentModeTranslated(payment.value(u"mode"_s).toString()),
            textOrEmpty(payment.value(u"mode_reference"_s)),
            paymentAmountText(payment)};
}

namespace {

// The mode's type: its usual size and the smallest a long name is brought down to.
constexpr int kModeSize = 14;
constexpr int kModeMinSize = 10;
// The reference's type, under the mode.
constexpr int kReferenceSize = 11;
// The share and cashback marks after the mode's name.
constexpr int kMarkSize = 13;
constexpr int kMarkGap = 4;
// Between the mode and the amount.
constexpr int kModeGap = 8;
// The badge's text inside its rounded box, and the box inside its column.
constexpr int kBadgeSize = 13;
constexpr int kBadgePadding = 8 + 12;

// Left to right: date, balance, badge, mode, then the amount to the row's end.
struct RowColumns
{
    int date;
    int balance; // its natural width
    int badge;
    int mode;
};

// Shares: date 1, balance natural, badge 2, mode 2, amount 1 — but the amount and the date never get
// less than their own texts, and what they take beyond their share comes off the badge first, down to
// its own text: a narrow list (the E800's third of the screen) shortens the badge's margins before the
// mode's name, and never the money or the day.
RowColumns rowColumns(const QStringList& texts, const QFontMetrics& body, int width)
{
    const int balance = body.horizontalAdvance(texts[2]) + 12;
    const int amountText = QFontMetrics(theme::font(15, QFont::DemiBold)).horizontalAdvance(texts[6]) + 4;
    const int dateText = std::max(QFontMetrics(theme::font(14)).horizontalAdvance(texts[0]),
                                  QFontMetrics(theme::font(12)).horizontalAdvance(texts[1]))
                         + 4;
    const int badgeText = QFontMetrics(theme::font(kBadgeSize)).horizontalAdvance(texts[3]) + kBadgePadding;
    const int unit = std::max(1, (width - balance) / 6);
    RowColumns columns{std::max(unit, dateText), balance, 2 * unit, 2 * unit};
    int over = columns.date + balance + columns.badge + columns.mode + std::max(unit, amountText) - width;
    const int fromBadge = std::clamp(over, 0, std::max(0, columns.badge - badgeText));
    columns.badge -= fromBadge;
    over -= fromBadge;
    if (over > 0)
        columns.mode = std::max(1, columns.mode - over);
    return columns;
}

// Where the mode and its reference stand in a row's inner rectangle `r`: after the date, the balance
// and the badge, less a gap before the amount.
QRect modeColumn(const QStringList& texts, const QFontMetrics& body, const QRect& r)
{
    const RowColumns columns = rowColumns(texts, body, r.width());
    return {r.left() + columns.date + columns.balance + columns.badge, r.top(), std::max(1, columns.mode - kModeGap),
            r.height()};
}

} // namespace

char32_t cashbackMark()
{
    static const char32_t mark = app_icons::solid(u"handHoldingDollar").value_or(icons::moneyBillWave);
    return mark;
}

PaymentModeCell paymentModeCell(const QJsonObject& payment, const QStringList& texts, const QRect& column)
{
    PaymentModeCell cell;
    if (payment.value(u"is_sharepay"_s).toBool())
        cell.marks.append(icons::shareNodes);
    if (payment.value(u"is_cashback"_s).toBool())
        cell.marks.append(cashbackMark());
    // The reference takes one line of its type under the name; the name has the rest of the row's
    // height, and the marks after it the end of the column.
    const int referenceHeight = texts.value(5).isEmpty() ? 0 : QFontMetrics(theme::font(kReferenceSize)).height();
    const QFontMetrics marks(theme::iconFont(kMarkSize));
    QList<int> markWidths;
    int marksWidth = 0;
    for (const char32_t mark : std::as_const(cell.marks)) {
        markWidths.append(marks.horizontalAdvance(app_icons::glyph(mark)) + 2);
        marksWidth += markWidths.last() + kMarkGap;
    }
    const QSize room(std::max(1, column.width() - marksWidth), std::max(1, column.height() - referenceHeight));
    // A long name ("Carte bancaire", "Chèques-Vacances") in a narrow column goes onto two lines and
    // shrinks, between words or after a hyphen (when that keeps it larger), rather than losing its end;
    // only a word wider than the column at the smallest size is cut.
    QString name = texts.value(4);
    cell.font = ui::fittingFont(name, room, kModeSize, kModeMinSize);
    if (name.contains(u'-')) {
        QString broken = name;
        broken.replace(u"-"_s, u"-\n"_s);
        const QFont font = ui::fittingFont(broken, room, kModeSize, kModeMinSize);
        if (ui::textFits(broken, font, room)
            && (!ui::textFits(name, cell.font, room) || font.pixelSize() > cell.font.pixelSize())) {
            name = broken;
            cell.font = font;
        }
    }
    cell.text = ui::textFits(name, cell.font, room)
                    ? name
                    : QFontMetrics(cell.font).elidedText(name, Qt::ElideRight, room.width());
    // The name's lines and the reference under them stand together in the middle of the row.
    const QRectF lines = QFontMetricsF(cell.font).boundingRect(QRectF(QPointF(0, 0), QSizeF(room)),
                                                               Qt::AlignCenter | Qt::TextWordWrap, cell.text);
    const int nameHeight = std::min(room.height(), int(std::ceil(lines.height())));
    const int top = column.top() + (column.height() - nameHeight - referenceHeight) / 2;
    cell.textBox = QRect(column.left(), top, room.width(), nameHeight);
    int right = column.right();
    for (qsizetype i = cell.marks.size() - 1; i >= 0; --i) {
        cell.markBoxes.prepend(QRect(right - markWidths[i] + 1, top, markWidths[i], nameHeight));
        right -= markWidths[i] + kMarkGap;
    }
    if (referenceHeight > 0)
        cell.referenceBox = QRect(column.left(), top + nameHeight, column.width(), referenceHeight);
    return cell;
}

namespace {

constexpr int kRowHeight = 64;
constexpr int kDivider = 1;
// The open row's actions: 44 high buttons and 6 under them.
constexpr int kStripHeight = 50;
constexpr int kTextsRole = JsonListModel::FirstUserRole;
constexpr int kSelectedRole = JsonListModel::FirstUserRole + 1;

// Where a row's payment is painted in its item: under its divider (each row but the first has one).
QRect paymentRect(const QRect& item, int row)
{
    return {item.left(), item.top() + (row > 0 ? kDivider : 0), item.width(), kRowHeight};
}

// One payment: date and time in Paris, balance, status badge, mode with its reference, amount.
void paintPayment(QPainter& p, const QRect& rect, const QJsonObject& payment, const QStringList& texts, bool selected,
                  const QFontMetrics& body)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect.adjusted(8, 4, -8, -4);
    if (selected)
        p.fillRect(rect, theme::color(payment_colors::selectedRow));
    const bool debit = payment.value(u"balance"_s).toString() == u"debit";
    const RowColumns columns = rowColumns(texts, body, r.width());
    int x = r.left();
    p.setPen(Qt::white);
    p.setFont(theme::font(14));
    const QRect date(x, r.top(), columns.date, r.height() / 2);
    p.drawText(date, Qt::AlignLeft | Qt::AlignBottom, texts[0]);
    p.setFont(theme::font(12));
    p.drawText(date.translated(0, r.height() / 2), Qt::AlignLeft | Qt::AlignTop, texts[1]);
    if (payment.value(u"locked"_s).toBool()) {
        p.setFont(theme::iconFont(12));
        p.drawText(QRect(x + columns.date - 16, r.top(), 16, r.height()), Qt::AlignCenter,
                   app_icons::glyph(line_glyphs::lock));
    }
    x += columns.date;
    p.setFont(theme::font(kBadgeSize));
    p.setPen(theme::color(debit ? payment_colors::debit : payment_colors::credit));
    p.drawText(QRect(x, r.top(), columns.balance, r.height()), Qt::AlignCenter, texts[2]);
    x += columns.balance;
    const QRect badge = QRect(x + 6, r.center().y() - 12, columns.badge - 12, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::color(paymentStatusColor(displayedPaymentStatus(payment))));
    p.drawRoundedRect(badge, 12, 12);
    p.setPen(Qt::black);
    p.drawText(badge, Qt::AlignCenter, p.fontMetrics().elidedText(texts[3], Qt::ElideRight, badge.width() - 8));
    x += columns.badge;
    p.setPen(Qt::white);
    const PaymentModeCell mode = paymentModeCell(payment, texts, modeColumn(texts, body, r));
    p.setFont(mode.font);
    p.drawText(mode.textBox, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, mode.text);
    p.setFont(theme::iconFont(kMarkSize));
    for (qsizetype i = 0; i < mode.marks.size(); ++i)
        p.drawText(mode.markBoxes[i], Qt::AlignCenter, app_icons::glyph(mode.marks[i]));
    if (!mode.referenceBox.isEmpty()) {
        p.setFont(theme::font(kReferenceSize));
        p.drawText(mode.referenceBox, Qt::AlignRight | Qt::AlignTop,
                   p.fontMetrics().elidedText(texts[5], Qt::ElideRight, mode.referenceBox.width()));
    }
    x += columns.mode;
    p.setFont(theme::font(15, QFont::DemiBold));
    p.drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignRight | Qt::AlignVCenter, texts[6]);
}

} // namespace

// The rows of the list: a divider above each but the first, and room under the open row for its
// actions.
class PaymentRowDelegate final : public PaintedRowDelegate
{
public:
    explicit PaymentRowDelegate(QObject* parent) : PaintedRowDelegate(parent, {1, kRowHeight}) {}

    QString openId;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        int height = kRowHeight + (index.row() > 0 ? kDivider : 0);
        if (!openId.isEmpty() && record(index).value(u"_id"_s).toString() == openId)
            height += kStripHeight;
        return {rowSize().width(), height};
    }

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() > 0)
            painter.fillRect(QRect(option.rect.left(), option.rect.top(), option.rect.width(), kDivider),
                             theme::color(tw_colors::grey600));
        paintPayment(painter, paymentRect(option.rect, index.row()), record(index),
                     index.data(kTextsRole).toStringList(), index.data(kSelectedRole).toBool(),
                     QFontMetrics(option.font));
    }
};

// ---------------------------------------------------------------------------------------------------

PaymentResume::PaymentResume(PaymentResumeOptions options, QWidget* parent)
    : QListView(parent), m_options(std::move(options)), m_model(new JsonListModel(this)),
      m_delegate(new PaymentRowDelegate(this))
{
    setObjectName(u"paymentResume"_s);
    ui::setRole(this, "card");
    // The selection is the page's, not the server's: the selected role reads it at each paint.
    m_model->setRoles({
        {kTextsRole,
         {},
         "texts",
         QJsonValue(),
         [](const QJsonValue& payment) { return QVariant(paymentRowTexts(payment.toObject())); }},
        {kSelectedRole, u"_id"_s, "selected", QJsonValue(),
         [this](const QJsonValue& id) {
             const QJsonValue selected = m_options.selectedPayment.value(u"_id"_s);
             return QVariant(!m_options.showRowActions && !selected.isUndefined() && id == selected);
         }},
        {Qt::AccessibleTextRole,
         {},
         "accessibleText",
         QJsonValue(),
         [](const QJsonValue& payment) { return QVariant(paymentRowTexts(payment.toObject()).join(u' ')); }},
    });
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The keypads of the page take the keyboard, never the list.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(0, 4, 0, 4);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    ui::touchScroll(this);
    connect(this, &QListView::clicked, this, &PaymentResume::tapped);
    // Scrolling closes an open row.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_openId.isEmpty())
            openRow({});
    });
    rebuild(m_options.selectedPayment);
}

void PaymentResume::rebuild(const QJsonObject& selectedPayment)
{
    // The selected role is read at each paint: a new selection with the same payments repaints the
    // rows; the same selection leaves them to the model, which repaints only the rows that changed.
    const bool reselected = selectedPayment.value(u"_id"_s) != m_options.selectedPayment.value(u"_id"_s);
    m_options.selectedPayment = selectedPayment;
    m_model->setRecords(paymentBox().get(u"list"_s).toArray());
    if (reselected)
        viewport()->update();
    // The open row's actions follow its payment (its status, the rights); a payment gone closes it.
    showRow(rowOf(m_openId) >= 0 ? m_openId : QString());
}

int PaymentResume::rowOf(const QString& id) const { return id.isEmpty() ? -1 : m_model->rowOfKey(id); }

QRect PaymentResume::rowRect(int row) const
{
    const QRect item = visualRect(m_model->index(row, 0));
    return item.isValid() ? paymentRect(item, row) : QRect();
}

PaymentModeCell PaymentResume::modeCell(int row) const
{
    const QStringList texts = m_model->index(row, 0).data(kTextsRole).toStringList();
    if (texts.size() < 7)
        return {};
    const QRect inner = rowRect(row).adjusted(8, 4, -8, -4);
    return paymentModeCell(m_model->record(row), texts, modeColumn(texts, fontMetrics(), inner));
}

int PaymentResume::dateWidth(int row) const
{
    const QStringList texts = m_model->index(row, 0).data(kTextsRole).toStringList();
    if (texts.size() < 7)
        return 0;
    return rowColumns(texts, fontMetrics(), viewport()->width() - 16).date;
}

void PaymentResume::tapped(const QModelIndex& index)
{
    const QJsonObject payment = PaintedRowDelegate::record(index);
    const QString id = payment.value(u"_id"_s).toString();
    if (m_options.showRowActions)
        openRow(m_openId == id ? QString() : id);
    else
        report(payment, {});
}

void PaymentResume::report(const QJsonObject& payment, const QString& action)
{
    // Reported on the next turn: what the page does may rebuild the list, and with it the open row's
    // strip whose button was tapped.
    QMetaObject::invokeMethod(
        this,
        [this, payment, action] {
            if (m_options.onPaymentAction)
                m_options.onPaymentAction(payment, action);
        },
        Qt::QueuedConnection);
}

void PaymentResume::openRow(const QString& id)
{
    if (id != m_openId)
        showRow(id);
}

void PaymentResume::showRow(const QString& id)
{
    const int closed = rowOf(m_openId);
    if (m_strip) {
        // Later: the tap that closes the row may come from one of its buttons.
        m_strip->hide();
        m_strip->deleteLater();
        m_strip = nullptr;
    }
    m_openId = id;
    m_delegate->openId = id;
    const int row = rowOf(id);
    if (row >= 0) {
        const QJsonObject payment = m_model->record(row);
        m_strip = new QWidget(viewport());
        m_strip->setObjectName(u"paymentRowActions"_s);
        auto* buttons = ui::hbox({ui::stretch()}, {.margins = {8, 0, 8, 6}, .spacing = 6});
        const QStringList actions = m_options.actionsFor ? m_options.actionsFor(payment) : QStringList();
        for (const QString& action : actions) {
            auto* button = new QPushButton(app_icons::glyph(glyphOf(action)));
            button->setObjectName(u"paymentAction_"_s + action);
            button->setFont(theme::iconFont(18));
            button->setFixedSize(56, 44);
            ui::setRole(button, "grey600");
            connect(button, &QPushButton::clicked, this, [this, payment, action] {
                openRow({});
                report(payment, action);
            });
            buttons->addWidget(button);
        }
        m_strip->setLayout(buttons);
    }
    // The open row and the closed one change their heights.
    for (const int changed : {closed, row})
        if (changed >= 0)
            Q_EMIT m_delegate->sizeHintChanged(m_model->index(changed, 0));
    placeStrip();
}

void PaymentResume::updateGeometries()
{
    QListView::updateGeometries();
    placeStrip();
}

void PaymentResume::placeStrip()
{
    if (!m_strip)
        return;
    const int row = rowOf(m_openId);
    const QRect painted = rowRect(row);
    m_strip->setGeometry(0, painted.bottom() + 1, viewport()->width(), kStripHeight);
    m_strip->show();
}
