#include "ui/cash_register/cash_tables.h"

#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "domain/cash_register/cash_rules.h"
#include "domain/order/order_lines.h"
#include "domain/payment/payment_modes.h"
#include "domain/payment/payment_status.h"
#include "ui/common/label.h"
#include "ui/common/text_fit.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/common/wrapping_header.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>

#include <array>

using namespace Qt::StringLiterals;

namespace {

QString wallTime(const QString& text)
{
    const std::optional<QDateTime> when = instantOf(text);
    return when ? appLocale().toString(*when, u"dddd d MMMM 'à' HH:mm"_s) : QString();
}

QVariant header(const QStringList& titles, int section, Qt::Orientation orientation, int role)
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return titles.value(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

} // namespace

const QStringList& CashTextTable::textsOf(int row) const
{
    if (m_texts.size() != size_t(rowCount()))
        m_texts.assign(size_t(rowCount()), std::nullopt);
    std::optional<QStringList>& texts = m_texts[size_t(row)];
    if (!texts)
        texts = this->texts(list()->record(row));
    return *texts;
}

// ---- movements ----

PaymentStorageMovements::PaymentStorageMovements(QObject* parent) : CashTextTable(ColumnCount, parent) {}

QStringList PaymentStorageMovements::cells(const QJsonObject& m)
{
    const QString who = getInString(m, u"request_account.user.name.full", u"SYSTEM"_s);
    const QString created = i18n(u"payment_location.created_on_by"_s,
                                 {{u"date"_s, wallTime(m.value(u"created_on"_s).toString())}, {u"name"_s, who}});
    const qint64 amount = centsOf(m.value(u"amount"_s), 0);
    QStringList description;
    if (!m.value(u"description"_s).toString().isEmpty())
        description << m.value(u"description"_s).toString();
    const QJsonValue received = getIn(m, u"payment.metadata.amount_received", QJsonValue::Undefined);
    const QJsonValue returned = getIn(m, u"payment.metadata.amount_returned", QJsonValue::Undefined);
    const bool hasReceived = !received.isUndefined() && !received.isNull();
    const bool hasReturned = !returned.isUndefined() && !returned.isNull();
    if (hasReceived && amount > 0)
        description << i18n(u"payment_location.amount_received_for"_s);
    if (hasReturned && amount < 0)
        description << i18n(u"payment_location.amount_given_for"_s);
    if (hasReceived || hasReturned)
        description << i18n(u"payment_location.payment_of"_s,
                            {{u"amount"_s, formatCents(centsOf(getIn(m, u"payment.amount", QJsonValue()), 0))}});
    return {created,
            formatCents(amount),
            getPaymentModeName(m.value(u"payment_mode"_s).toString()),
            getInString(m, u"payment_storage_location_to.name"),
            getInString(m, u"order.reference"),
            description.join(u'\n')};
}

QVariant PaymentStorageMovements::cell(int row, int column, int role) const
{
    if (role == TypeRole)
        return list()->record(row).value(u"type"_s).toString();
    if (role == Qt::DisplayRole)
        return textsOf(row).value(column);
    return {};
}

QVariant PaymentStorageMovements::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList keys{u"payment_location.fields.created_on"_s,
                                  u"payment_location.fields.amount"_s,
                                  u"payment_location.fields.payment_mode"_s,
                                  u"payment_location.fields.to"_s,
                                  u"order.single"_s,
                                  u"payment_location.fields.description"_s};
    QStringList titles;
    for (const QString& key : keys)
        titles << i18n(key);
    return header(titles, section, orientation, role);
}

// ---- close of day ----

namespace close_day {

Payments::Payments(QObject* parent) : CashTextTable(ColumnCount, parent) {}

QStringList Payments::cells(const QJsonObject& p)
{
    return {p.value(u"balance"_s).toString(),
            dayAndTimeText(p.value(u"charged_on"_s).toString()),
            getInString(p, u"order.reference"),
            getInString(p, u"customer.user.name.full"),
            formatCents(centsOf(p.value(u"amount"_s), 0)),
            getPaymentModeTranslated(p.value(u"mode"_s).toString()),
            getPaymentStatusTranslated(cash::dayPaymentStatus(p))};
}

QVariant Payments::cell(int row, int column, int role) const
{
    return role == Qt::DisplayRole ? QVariant(textsOf(row).value(column)) : QVariant();
}

QVariant Payments::headerData(int section, Qt::Orientation orientation, int role) const
{
    return header({u"Balance"_s, u"Date"_s, i18n(u"order.single"_s), i18n(u"customer.single"_s), u"Montant"_s,
                   u"Méthode"_s, i18n(u"order.fields.status"_s)},
                  section, orientation, role);
}

Orders::Orders(QObject* parent) : CashTextTable(ColumnCount, parent) {}

QString Orders::getCustomerType(const QJsonObject& order) { return i18n(cash::customerTypeKey(order)); }

QStringList Orders::cells(const QJsonObject& o)
{
    return {dayAndTimeText(o.value(u"date"_s).toString()),
            o.value(u"reference"_s).toString(),
            dayAndTimeText(o.value(u"play_date"_s).toString()),
            getCustomerType(o),
            getInString(o, u"customer.user.name.full"),
            formatCents(centsOf(o.value(u"amount_charged"_s), 0)),
            getOrderStatusTranslated(o.value(u"status"_s).toString())};
}

QVariant Orders::cell(int row, int column, int role) const
{
    return role == Qt::DisplayRole ? QVariant(textsOf(row).value(column)) : QVariant();
}

QVariant Orders::headerData(int section, Qt::Orientation orientation, int role) const
{
    return header({i18n(u"order.validated_on"_s), i18n(u"order.single"_s), i18n(u"order.fields.play_date"_s),
                   i18n(u"order.fields.type"_s), i18n(u"customer.single"_s), i18n(u"order.fields.incl_tx"_s),
                   i18n(u"order.fields.status"_s)},
                  section, orientation, role);
}

} // namespace close_day

// ---- drawing ----

CashGridDelegate::CashGridDelegate(QObject* parent) : PaintedRowDelegate(parent, {100, 56}) {}

void CashGridDelegate::paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = option.rect;
    if (index.row() % 2 == 0)
        painter.fillRect(box, theme::color(row_colors::stripe));
    painter.setPen(theme::color(tw_colors::grey600));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect inner = box.adjusted(6, 4, -6, -4);
    const auto* movements = qobject_cast<const PaymentStorageMovements*>(index.model());
    if (movements && index.column() == PaymentStorageMovements::Amount) {
        const QString type = index.data(PaymentStorageMovements::TypeRole).toString();
        const Argb color = type == u"in"_s    ? tw_colors::green600
                           : type == u"out"_s ? tw_colors::red400
                                              : tw_colors::blue500;
        const QRect amountBox(inner.center().x() - 50, inner.center().y() - 15, 100, 30);
        QPainterPath path;
        path.addRoundedRect(amountBox, 6, 6);
        painter.setPen(QPen(theme::color(color), 1.5));
        painter.drawPath(path);
        painter.setFont(ui::fittingFont(text, amountBox.size() - QSize(8, 4), 14, 9, QFont::DemiBold));
        painter.drawText(amountBox, Qt::AlignCenter, text);
        return;
    }
    if (movements && index.column() == PaymentStorageMovements::Order) {
        painter.setPen(theme::color(app_colors::primary));
        painter.setFont(theme::font(14, QFont::Bold));
        painter.drawText(inner, Qt::AlignCenter, text);
        return;
    }
    painter.setPen(option.palette.color(QPalette::Text));
    painter.setFont(ui::fittingFont(text, inner.size(), 14, 9));
    painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, text);
}

QTableView* cashGrid(const QString& objectName, QAbstractItemModel* model, int rowHeight)
{
    auto* grid = new QTableView;
    grid->setObjectName(objectName);
    grid->setModel(model);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setShowGrid(false);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setSortingEnabled(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->setHorizontalHeader(new WrappingHeader(14, 8, grid));
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->horizontalHeader()->setHighlightSections(false);
    ui::setRole(grid, "listTable");
    grid->setItemDelegate(new CashGridDelegate(grid));
    ui::touchScroll(grid);
    return grid;
}
