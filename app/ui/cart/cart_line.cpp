#include "ui/cart/cart_line.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "domain/lookups.h"
#include "domain/order/line_actions.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// A day ("2026-12-14") plus minutes after its start, in Paris.
QDateTime dayPlusMinutes(const QString& day, double minutes)
{
    const QDate date = QDate::fromString(day.left(10), Qt::ISODate);
    if (!date.isValid())
        return {};
    return QDateTime(date, QTime(0, 0), parisZone()).addSecs(qint64(minutes * 60));
}

QString productText(const QJsonObject& line, const QString& separator)
{
    return attributesTitle(line.value(u"product_attributes"_s).toArray(), separator);
}

} // namespace

QString cartDateText(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    return formatSkeleton(when, u"MMMEd") + u' ' + formatSkeleton(when, u"jm");
}

CartLineText cartLineText(const QJsonObject& line)
{
    CartLineText text;
    const QString type = line.value(u"line_type"_s).toString();
    if (type == u"product") {
        const QJsonValue product = getProduct(line.value(u"product"_s));
        text.name = getInString(product, u"pos_display_name", getInString(product, u"name"));
        const QString title = productText(line, u"\n"_s);
        if (!title.isEmpty())
            text.details.append(title);
        if (line.value(u"item_mode"_s) == u"ticket"_s && line.contains(u"slot_data"_s)) {
            const QString day = getInString(line, u"slot_data.date");
            text.details.append(day.isEmpty()
                                    ? QString()
                                    : cartDateText(dayPlusMinutes(day, getInNumber(line, u"slot_data.starts_on", 0))));
        }
    } else if (type == u"package") {
        text.name = getProductName(line.value(u"package"_s));
        for (const QJsonValue& sub : line.value(u"orderLines"_s).toArray()) {
            const QJsonObject subLine = sub.toObject();
            QString row = subLine.contains(u"product"_s) ? getProductName(subLine.value(u"product"_s)) : QString();
            const QString title = productText(subLine, u", "_s);
            if (!title.isEmpty())
                row += u" ("_s + title + u')';
            text.details.append(row);
        }
        for (const QJsonValue& sub : line.value(u"slotLines"_s).toArray()) {
            const QJsonObject slot = sub.toObject();
            int players = 0;
            for (const QJsonValue& entry : slot.value(u"players_category"_s).toArray())
                players += int(countOf(getIn(entry, u"players", 0), 0));
            const QString start = getInString(slot, u"slot_data.start");
            QString row = getRoomName(slot.value(u"room"_s)).value_or(QString()) + u" - "_s
                          + cartDateText(instantOf(start).value_or(QDateTime())) + u" - "_s
                          + i18nPlural(u"booking.number_person"_s, players);
            const QString title = roomAttributesTitle(slot.value(u"room_attributes"_s).toObject(), u"\n"_s);
            if (!title.isEmpty())
                row += u" ("_s + title + u')';
            text.details.append(row);
        }
    } else if (type == u"slot") {
        QDateTime start = instantOf(getIn(line, u"slot_data.start")).value_or(QDateTime());
        const QJsonValue cache = getIn(line, u"slot_data.cache", QJsonValue());
        const QString day = getInString(line, u"slot_data.date");
        if (!cache.isNull() && !cache.isUndefined() && !day.isEmpty())
            start = dayPlusMinutes(day, getInNumber(line, u"slot_data.starts_on", 0));
        text.name = getRoomName(line.value(u"room"_s)).value_or(QString());
        int players = 0;
        const QJsonArray entries = line.value(u"players"_s).toArray();
        for (const QJsonValue& entry : entries)
            players += int(countOf(getIn(entry, u"value", 0), 0));
        text.details.append(cartDateText(start) + u" - "_s + i18nPlural(u"booking.number_person"_s, players));
        for (const QJsonValue& entry : entries)
            text.details.append(jsonToText(getIn(entry, u"value", 0)) + u' '
                                + getCustomerCategoryName(getIn(entry, u"_id", QJsonValue())));
        const QString title = roomAttributesTitle(line.value(u"room_attributes"_s).toObject(), u"\n"_s);
        if (!title.isEmpty())
            text.details.append(title);
    }
    return text;
}

CartLine::CartLine(const QJsonObject& line, bool selected, QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("cartLine"));
    setMinimumHeight(48);
    // The keyboard reaches a row by Tab; a press takes the focus (and its frame) only where it is the
    // row's own, not on the quantity badge (`mousePressEvent`).
    setFocusPolicy(Qt::TabFocus);
    // A button is one line high by default; a row grows with its wrapped details.
    QSizePolicy rowPolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    rowPolicy.setHeightForWidth(true);
    setSizePolicy(rowPolicy);
    // The texts are made in the row: a label made apart and put in would be styled again.
    m_quantity = ui::label(QString(), ui::TextRole::Body,
                           {.objectName = QStringLiteral("cartLineQuantity"),
                            .alignment = Qt::AlignCenter,
                            .wordWrap = false,
                            .parent = this});
    m_quantity->setFixedSize(36, 28);
    ui::setBox(m_quantity, {.radius = 4, .border = app_colors::white});
    m_name = ui::label(QString(), ui::TextRole::Body, {.objectName = QStringLiteral("cartLineName"), .parent = this});
    m_details = ui::label(QString(), ui::TextRole::Muted,
                          {.objectName = QStringLiteral("cartLineDetails"), .pixelSize = 12, .parent = this});
    // The texts take the width the amount leaves them and wrap in it: a long package line must not
    // widen the row and push the amount out of the panel.
    for (QLabel* text : {m_name, m_details}) {
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        text->setSizePolicy(policy);
    }
    m_amount = ui::label(QString(), ui::TextRole::Body,
                         {.objectName = QStringLiteral("cartLineAmount"),
                          .alignment = Qt::AlignRight | Qt::AlignVCenter,
                          .wordWrap = false,
                          .parent = this});
    m_amount->setMinimumWidth(70);
    m_amount->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    for (QLabel* label : {m_quantity, m_name, m_details, m_amount})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayout(ui::hbox({{m_quantity, 0, Qt::AlignVCenter}, {ui::vbox({m_name, m_details}), 1}, m_amount},
                       {.margins = {8, 6, 8, 6}, .spacing = 10}));
    m_line = line;
    m_selected = selected;
    refresh();
}

void CartLine::setLine(const QJsonObject& line)
{
    if (line == m_line)
        return;
    m_line = line;
    refresh();
}

void CartLine::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void CartLine::refresh()
{
    const CartLineText text = cartLineText(m_line);
    m_quantity->setText(jsonToText(m_line.value(u"quantity"_s)));
    m_name->setText(text.name);
    QStringList details;
    for (const QString& detail : text.details)
        if (!detail.isEmpty())
            details.append(detail);
    m_details->setText(details.join(u'\n'));
    m_details->setVisible(!details.isEmpty());
    m_amount->setText(formatCents(centsOf(getIn(m_line, u"amount_charged", QJsonValue()))));
}

bool CartLine::hitButton(const QPoint& pos) const
{
    return QAbstractButton::hitButton(pos) && !m_quantity->geometry().contains(pos);
}

void CartLine::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint()))
        setFocus(Qt::MouseFocusReason);
    QAbstractButton::mousePressEvent(event);
}

QSize CartLine::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(200, 48); }

void CartLine::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        Q_EMIT stepFocus(-1);
        break;
    case Qt::Key_Down:
        Q_EMIT stepFocus(1);
        break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        click();
        break;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void CartLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_selected)
        painter.fillRect(rect(), theme::color(tw_colors::grey700));
    if (hasFocus()) {
        painter.setPen(theme::color(app_colors::primary));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
