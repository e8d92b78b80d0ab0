#include "ui/order_dialogs/search_dialog.h"

#include "core/device.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/orders/order_listing.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/text_fit.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/common/wrapping_header.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using namespace Qt::StringLiterals;
constexpr int kRowHeight = 52;
constexpr int kMinColumnWidth = 88;

const std::array<const char16_t*, Orders::ColumnCount> kHeaders{
    u"order.validated_on", u"order.single",         u"order.fields.play_date", u"order.fields.type",
    u"customer.single",    u"order.fields.incl_tx", u"order.fields.status"};

} // namespace

Orders::Orders(QObject* parent) : JsonTableModel(ColumnCount, parent) {}

void Orders::setResults(const QJsonArray& results) { list()->setRecords(results); }

const OrderSearchCells& Orders::cellsOf(int row) const
{
    if (m_cells.size() != size_t(list()->count()))
        m_cells.assign(size_t(list()->count()), std::nullopt);
    std::optional<OrderSearchCells>& cells = m_cells[size_t(row)];
    if (!cells)
        cells = orderSearchCells(list()->record(row));
    return *cells;
}

QVariant Orders::cell(int row, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole: {
        const OrderSearchCells& cells = cellsOf(row);
        switch (column) {
        case Date:
            return cells.date;
        case Reference:
            return cells.reference;
        case PlayDate:
            return cells.playDate;
        case Type:
            return cells.type;
        case Customer:
            return cells.customer;
        case Amount:
            return cells.amount;
        case Status:
            return cells.status;
        default:
            return {};
        }
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case LockedRole:
        return cellsOf(row).locked;
    case BadgeColorRole:
        return column == Status ? QVariant(cellsOf(row).statusColor) : QVariant();
    default:
        return {};
    }
}

QVariant Orders::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole) {
        QString title = i18n(QString::fromUtf16(kHeaders[size_t(section)]));
        if (m_titlesOnTwoLines) {
            // Broken at the blank nearest the middle, so both lines are about as long.
            qsizetype best = -1;
            for (qsizetype i = title.indexOf(u' '); i >= 0; i = title.indexOf(u' ', i + 1)) {
                if (best < 0 || qAbs(2 * i - title.size()) < qAbs(2 * best - title.size()))
                    best = i;
            }
            if (best >= 0)
                title[best] = u'\n';
        }
        return title;
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

OrderSearchDelegate::OrderSearchDelegate(QObject* parent) : PaintedRowDelegate(parent, {120, kRowHeight}) {}

void OrderSearchDelegate::paintRow(QPainter& painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = option.rect;
    if (index.row() % 2 == 0)
        painter.fillRect(box, theme::color(row_colors::searchTint));
    painter.setPen(theme::color(tw_colors::grey600));
    painter.drawLine(box.bottomLeft(), box.bottomRight());

    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect inner = box.adjusted(6, 4, -6, -4);
    if (index.column() == Orders::Reference) {
        const QFont bold = ui::fittingFont(text, inner.size(), 15, 10, QFont::Bold);
        painter.setFont(bold);
        painter.setPen(theme::color(app_colors::primary));
        const bool locked = index.data(Orders::LockedRole).toBool();
        const QString lock = app_icons::glyph(icons::lock);
        const QFont icon = theme::iconFont(13);
        const int textWidth = QFontMetrics(bold).horizontalAdvance(text);
        const int lockWidth = locked ? QFontMetrics(icon).horizontalAdvance(lock) + 6 : 0;
        const int left = inner.left() + qMax(0, (inner.width() - textWidth - lockWidth) / 2);
        painter.drawText(QRect(left, inner.top(), textWidth + 1, inner.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text);
        if (locked) {
            painter.setFont(icon);
            painter.drawText(QRect(left + textWidth + 6, inner.top(), lockWidth, inner.height()),
                             Qt::AlignVCenter | Qt::AlignLeft, lock);
        }
    } else if (index.column() == Orders::Status) {
        const StatusBadge badge = statusBadge(text, inner);
        QPainterPath path;
        path.addRoundedRect(badge.box, 8, 8);
        painter.fillPath(path, theme::color(index.data(Orders::BadgeColorRole).value<Argb>()));
        painter.setPen(Qt::black);
        painter.setFont(badge.font);
        painter.drawText(badge.box.adjusted(badge.side, 0, -badge.side, 0), Qt::AlignCenter, badge.text);
    } else {
        // A narrow column (the phone) puts a date's time under its day, a customer's name under the
        // first name, and shrinks a word rather than cut it.
        painter.setFont(ui::fittingFont(text, inner.size(), 14, 10));
        painter.setPen(option.palette.color(QPalette::Text));
        const QFontMetrics metrics(painter.font());
        if (!ui::textFits(text, painter.font(), inner.size()))
            painter.drawText(inner, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, inner.width()));
        else
            painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, text);
    }
}

OrderSearchDelegate::StatusBadge OrderSearchDelegate::statusBadge(const QString& text, const QRect& inner)
{
    StatusBadge badge;
    // The word shrinks to the column rather than lose its end ("Terminée", not "Termin…").
    badge.font = ui::fittingFont(text, QSizeF(inner.width() - 6, 26), 13, 8, QFont::Medium);
    // Rounded up: a width rounded down elides the very word it was measured for.
    const int advance = int(std::ceil(QFontMetricsF(badge.font).horizontalAdvance(text)));
    // The badge's sides narrow before its text is cut (the phone's narrow column).
    badge.side = std::clamp((inner.width() - advance) / 2, 3, 10);
    const int width = qMin(inner.width(), advance + 2 * badge.side);
    badge.box = QRect(inner.center().x() - width / 2, inner.center().y() - 13, width, 26);
    badge.text = QFontMetrics(badge.font).elidedText(text, Qt::ElideRight, badge.box.width() - 2 * badge.side);
    return badge;
}

SearchDialog::Parts SearchDialog::build()
{
    Parts parts{};
    parts.field = ui::lineEdit({.objectName = u"searchField"_s,
                                .placeholder = i18n(u"search.title"_s),
                                .minimumHeight = 48,
                                .clearButton = true});
    parts.search = new QPushButton(i18n(u"search.search"_s));
    parts.search->setObjectName(u"searchOrdersButton"_s);
    parts.search->setMinimumHeight(48);
    parts.search->setAutoDefault(false);
    ui::setRole(parts.search, "accent");

    parts.grid = new QTableView;
    parts.grid->setObjectName(u"searchGrid"_s);
    parts.grid->setSelectionMode(QAbstractItemView::NoSelection);
    parts.grid->setShowGrid(false);
    parts.grid->setFrameShape(QFrame::NoFrame);
    parts.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    parts.grid->setFocusPolicy(Qt::NoFocus);
    parts.grid->verticalHeader()->hide();
    parts.grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    parts.grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    parts.grid->setHorizontalHeader(new WrappingHeader(14, 8, parts.grid));
    parts.grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Columns share the width down to a readable one; a phone's narrow window scrolls sideways
    // rather than cut every cell.
    parts.grid->horizontalHeader()->setMinimumSectionSize(kMinColumnWidth);
    parts.grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    parts.grid->horizontalHeader()->setHighlightSections(false);
    // The header takes the dialog's own colour: it has no background of its own.
    ui::setRole(parts.grid, "dialogTable");
    parts.grid->setItemDelegate(new OrderSearchDelegate(parts.grid));
    ui::touchScroll(parts.grid);

    const int half = SuperDialog::screenSize().width() / 2;
    auto* row = new QWidget;
    row->setFixedWidth(qMax(half, 320));
    row->setLayout(ui::hbox({{parts.field, 1}, parts.search}, {.spacing = 10}));
    parts.content = new QWidget;
    parts.content->setLayout(ui::vbox({{row, 0, Qt::AlignLeft}, {parts.grid, 1}}, {.spacing = 12}));
    return parts;
}

namespace {
SuperDialogOptions searchFrame(QWidget* content)
{
    SuperDialogOptions options;
    options.showTitle = false;
    options.content = content;
    options.showValidate = false;
    options.size = DialogSize{.width = {.share = 0.99, .minus = 48}, .height = {.share = 0.99, .minus = 120}};
    return options;
}
} // namespace

SearchDialog::SearchDialog(QWidget* parent) : SearchDialog(build(), parent) {}

SearchDialog::SearchDialog(Parts parts, QWidget* parent)
    : SuperDialog(searchFrame(parts.content), parent), m_field(parts.field), m_search(parts.search), m_grid(parts.grid),
      m_orders(new Orders(this))
{
    setObjectName(u"searchDialog"_s);
    m_orders->setTitlesOnTwoLines(currentLayout() == Layout::Phone);
    m_grid->setModel(m_orders);
    connect(m_search, &QPushButton::clicked, this, &SearchDialog::search);
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == Orders::Reference)
            openRow(index.row());
    });
    m_field->setFocus();
}

void SearchDialog::search()
{
    // Sent exactly as typed: blanks are a search too.
    const QString text = m_field->text();
    if (text.isEmpty())
        return;
    if (QInputMethod* keyboard = QGuiApplication::inputMethod())
        keyboard->hide();
    // Only the newest search's answer is shown; without an answer (the client reported it) the rows stay.
    JsonListModel* list = m_orders->list();
    const quint64 tag = list->beginLoad();
    runFor(
        this, searchOrders(text),
        [list, tag](std::optional<QJsonArray> orders) {
            if (orders)
                list->applyLoad(tag, *orders);
            else
                list->abandonLoad(tag);
        },
        "order search");
}

void SearchDialog::openRow(int row)
{
    if (row < 0 || row >= m_orders->rowCount())
        return;
    const QString id = getInString(m_orders->list()->record(row), u"_id");
    // The order opens on another screen: the work outlives the dialog.
    fireAndForget(openListedOrder(id), "open a searched order");
}

void SearchDialog::keyPressEvent(QKeyEvent* event)
{
    // The keyboard's enter key does not search (nor press any of the dialog's buttons).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    SuperDialog::keyPressEvent(event);
}

QCoro::Task<void> SearchDialog::present() { co_await showDialog(new SearchDialog(hostWindow())); }
