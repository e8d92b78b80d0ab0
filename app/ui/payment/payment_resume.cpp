#include "ui/payment/payment_resume.h"

#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/payment/payment_modes.h"
#include "domain/payment/payment_page_model.h"
#include "domain/payment/payment_status.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/order/line_action.h"

#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 kSelected = 0xFF374151;
constexpr quint32 kCredit = 0xFF6EE7B7;
constexpr quint32 kDebit = 0xFFFCA5A5;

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

PaymentResumeLine::PaymentResumeLine(QJsonObject payment, bool selected, QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setPayment(std::move(payment), selected);
}

void PaymentResumeLine::setPayment(QJsonObject payment, bool selected)
{
    m_payment = std::move(payment);
    m_selected = selected;
    setObjectName(u"paymentRow_"_s + m_payment.value(u"_id"_s).toString());
    const QDateTime when = parseToUTC(m_payment.value(u"date"_s).toString()).toTimeZone(parisZone());
    // The app's locale, not the machine's: a French till on an English system still says "déc.".
    const QLocale locale = appLocale();
    m_debit = m_payment.value(u"balance"_s).toString() == u"debit";
    const QString status = displayedPaymentStatus(m_payment);
    m_badge = paymentStatusColor(status);
    m_texts = {when.isValid() ? locale.toString(when, u"d MMM"_s) : QString(),
               when.isValid() ? locale.toString(when, u"HH:mm"_s) : QString(),
               i18n(m_debit ? u"payment.debit"_s : u"payment.credit"_s),
               getPaymentStatusTranslated(status),
               getPaymentModeTranslated(m_payment.value(u"mode"_s).toString()),
               textOrEmpty(m_payment.value(u"mode_reference"_s)),
               jsonToText(m_payment.value(u"amount_formatted"_s))};
    setAccessibleName(m_texts.join(u' '));
    update();
}

namespace {

struct RowColumns
{
    int balance; // its natural width
    int date;
    int share; // the badge and the mode take two each
};

// Shares: date 1, balance natural, badge 2, mode 2, amount 1 — but the amount and the date never get
// less than their own texts: a narrow list shortens the mode and the badge, never the money or the day.
RowColumns rowColumns(const QStringList& texts, const QFontMetrics& body, int width)
{
    const int balance = body.horizontalAdvance(texts[2]) + 12;
    const int amount = QFontMetrics(theme::font(15, QFont::DemiBold)).horizontalAdvance(texts[6]) + 4;
    const int date = std::max(QFontMetrics(theme::font(14)).horizontalAdvance(texts[0]),
                              QFontMetrics(theme::font(12)).horizontalAdvance(texts[1]))
                     + 4;
    const int unit = std::max(1, (width - balance) / 6);
    const int shared = std::max(1, (width - balance - std::max(unit, amount)) / 5);
    const int dateWidth = std::max(shared, date);
    return {balance, dateWidth, std::max(1, (width - balance - std::max(unit, amount) - dateWidth) / 4)};
}

} // namespace

int PaymentResumeLine::dateWidth() const
{
    return rowColumns(m_texts, fontMetrics(), rect().adjusted(8, 4, -8, -4).width()).date;
}

void PaymentResumeLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect().adjusted(8, 4, -8, -4);
    if (m_selected)
        p.fillRect(rect(), theme::color(kSelected));
    const RowColumns columns = rowColumns(m_texts, fontMetrics(), r.width());
    const int balanceWidth = columns.balance;
    const int shared = columns.share;
    int x = r.left();
    p.setPen(Qt::white);
    p.setFont(theme::font(14));
    const QRect date(x, r.top(), columns.date, r.height() / 2);
    p.drawText(date, Qt::AlignLeft | Qt::AlignBottom, m_texts[0]);
    p.setFont(theme::font(12));
    p.drawText(date.translated(0, r.height() / 2), Qt::AlignLeft | Qt::AlignTop, m_texts[1]);
    if (m_payment.value(u"locked"_s).toBool()) {
        p.setFont(theme::iconFont(12));
        p.drawText(QRect(x + columns.date - 16, r.top(), 16, r.height()), Qt::AlignCenter,
                   app_icons::glyph(line_glyphs::lock));
    }
    x += columns.date;
    p.setFont(theme::font(13));
    p.setPen(theme::color(m_debit ? kDebit : kCredit));
    p.drawText(QRect(x, r.top(), balanceWidth, r.height()), Qt::AlignCenter, m_texts[2]);
    x += balanceWidth;
    const QRect badge = QRect(x + 6, r.center().y() - 12, 2 * shared - 12, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::color(m_badge));
    p.drawRoundedRect(badge, 12, 12);
    p.setPen(Qt::black);
    p.drawText(badge, Qt::AlignCenter, p.fontMetrics().elidedText(m_texts[3], Qt::ElideRight, badge.width() - 8));
    x += 2 * shared;
    p.setPen(Qt::white);
    QString mode = m_texts[4];
    if (m_payment.value(u"is_sharepay"_s).toBool())
        mode += u"  "_s + app_icons::glyph(icons::shareNodes);
    const QRect modeRect(x, r.top(), 2 * shared - 10, m_texts[5].isEmpty() ? r.height() : r.height() / 2);
    p.setFont(theme::font(14));
    p.drawText(modeRect, Qt::AlignRight | (m_texts[5].isEmpty() ? Qt::AlignVCenter : Qt::AlignBottom),
               p.fontMetrics().elidedText(mode, Qt::ElideRight, modeRect.width()));
    if (!m_texts[5].isEmpty()) {
        p.setFont(theme::font(11));
        p.drawText(modeRect.translated(0, r.height() / 2), Qt::AlignRight | Qt::AlignTop,
                   p.fontMetrics().elidedText(m_texts[5], Qt::ElideRight, modeRect.width()));
    }
    x += 2 * shared;
    p.setFont(theme::font(15, QFont::DemiBold));
    p.drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignRight | Qt::AlignVCenter, m_texts[6]);
}

// ---------------------------------------------------------------------------------------------------

PaymentResume::PaymentResume(PaymentResumeOptions options, QWidget* parent)
    : QScrollArea(parent), m_options(std::move(options))
{
    setObjectName(u"paymentResume"_s);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    m_content->setObjectName(u"paymentResumeContent"_s);
    ui::setRole(m_content, "card");
    m_rows = ui::vbox({}, {.margins = {0, 4, 0, 4}});
    m_content->setLayout(m_rows);
    setWidget(m_content);
    ui::touchScroll(this);
    // Scrolling closes an open row.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_openId.isEmpty())
            openRow({});
    });
    rebuild(m_options.selectedPayment);
}

QList<PaymentResumeLine*> PaymentResume::lines() const { return m_lines; }

void PaymentResume::rebuild(const QJsonObject& selectedPayment)
{
    m_options.selectedPayment = selectedPayment;
    if (m_strip) {
        m_rows->removeWidget(m_strip);
        m_strip->deleteLater();
        m_strip = nullptr;
    }
    // The stretch under the rows goes and comes back last.
    if (m_rows->count() > 0 && m_rows->itemAt(m_rows->count() - 1)->spacerItem())
        delete m_rows->takeAt(m_rows->count() - 1);

    const QJsonArray payments = paymentBox().get(u"list"_s).toArray();
    while (m_lines.size() > payments.size()) {
        delete m_lines.takeLast();
        if (!m_dividers.isEmpty())
            delete m_dividers.takeLast();
    }
    const QJsonValue selectedId = selectedPayment.value(u"_id"_s);
    for (qsizetype i = 0; i < payments.size(); ++i) {
        const QJsonObject payment = payments[i].toObject();
        const bool selected =
            !m_options.showRowActions && !selectedId.isUndefined() && payment.value(u"_id"_s) == selectedId;
        if (i < m_lines.size()) {
            m_lines[i]->setPayment(payment, selected);
            continue;
        }
        if (i > 0) {
            m_dividers.append(ui::divider(Qt::Horizontal));
            m_rows->addWidget(m_dividers.last());
        }
        auto* line = new PaymentResumeLine(payment, selected);
        m_lines.append(line);
        m_rows->addWidget(line);
        connect(line, &QAbstractButton::clicked, this, [this, line] {
            const QJsonObject tapped = line->payment();
            const QString id = tapped.value(u"_id"_s).toString();
            if (m_options.showRowActions)
                openRow(m_openId == id ? QString() : id);
            else
                report(tapped, {});
        });
    }

    for (PaymentResumeLine* line : std::as_const(m_lines)) {
        const QJsonObject payment = line->payment();
        if (!m_options.showRowActions || m_openId.isEmpty() || payment.value(u"_id"_s).toString() != m_openId)
            continue;
        m_strip = new QWidget;
        m_strip->setObjectName(u"paymentRowActions"_s);
        auto* row = ui::hbox({ui::stretch()}, {.margins = {8, 0, 8, 6}, .spacing = 6});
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
            row->addWidget(button);
        }
        m_strip->setLayout(row);
        m_rows->insertWidget(m_rows->indexOf(line) + 1, m_strip);
        break;
    }
    m_rows->addStretch(1);
}

void PaymentResume::report(const QJsonObject& payment, const QString& action)
{
    // Reported on the next turn: what the page does may rebuild the list, and with it the row tapped.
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
    if (id == m_openId)
        return;
    m_openId = id;
    // Rebuilt on the next turn: the tap that asked for it comes from a row that is about to go.
    QMetaObject::invokeMethod(
        this, [this] { rebuild(m_options.selectedPayment); }, Qt::QueuedConnection);
}
