#include "ui/sending/link_dialogs.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/order/order_record.h"
#include "domain/payment/shown_money.h"
#include "domain/sending/sending.h"
#include "domain/sending/sending_rules.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// The frame both link dialogs share: their title, `content` on 30 % of the screen, close and "send".
SuperDialogOptions linkOptions(const QString& titleKey, QWidget* content)
{
    SuperDialogOptions options;
    options.size = DialogSize{.width = {.share = 0.3, .atLeast = 320}, .height = {.share = 0.3, .atLeast = 200}};
    options.title = SuperDialog::titleLabel(i18n(titleKey));
    options.content = content;
    options.validateLabel = i18n(u"general.send"_s);
    // The dialogs close themselves once what was typed may go.
    options.validateAction = [] {};
    return options;
}

QLineEdit* field(const QString& name, const QString& text, bool email = false)
{
    return ui::lineEdit({.objectName = name, .text = text, .minimumHeight = 40, .email = email});
}

QLabel* caption(const QString& key) { return ui::label(i18n(key), ui::TextRole::Muted); }

QWidget* form(std::vector<ui::Item> items)
{
    auto* content = new QWidget;
    items.insert(items.begin(), ui::stretch());
    items.push_back(ui::stretch());
    content->setLayout(ui::vbox(items, {.spacing = 6}));
    return content;
}

QJsonObject boxedOrder()
{
    const QJsonValue order = orderBox().get(u"order"_s);
    return order.isObject() ? order.toObject() : QJsonObject();
}

} // namespace

DialogSendCart::DialogSendCart(QWidget* parent)
    : DialogSendCart(field(u"cartEmail"_s, getInString(boxedOrder(), u"customer.user.email"), true),
                     field(u"cartMinutes"_s, u"15"_s), parent)
{}

DialogSendCart::DialogSendCart(QLineEdit* email, QLineEdit* minutes, QWidget* parent)
    : SuperDialog(
        linkOptions(u"order.convert_to_cart"_s, form({caption(u"customer.fields.email"_s), email, ui::space(12),
                                                      caption(u"order.minutes_expires_on"_s), minutes})),
        parent),
      m_email(email), m_minutes(minutes), m_orderId(getInString(boxedOrder(), u"_id"))
{
    setObjectName(u"dialogSendCart"_s);
    m_minutes->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(this, &SuperDialog::validateClicked, this, &DialogSendCart::send);
}

void DialogSendCart::send()
{
    // Address and minutes go as typed: the server says what it refuses.
    fireAndForget(sendCartLink(m_orderId, m_email->text(), m_minutes->text()), "cart link");
    accept();
}

QCoro::Task<void> DialogSendCart::present() { co_await showDialog(new DialogSendCart(hostWindow())); }

// ---------------------------------------------------------------------------------------------------

DialogSendPayment::Parts DialogSendPayment::makeParts(std::optional<qint64> prefill)
{
    Parts parts{};
    parts.amount = field(u"paymentLinkAmount"_s, prefill ? paymentLinkPrefill(*prefill) : QString());
    parts.amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    parts.error = ui::label(QString(), ui::TextRole::Error, {.objectName = u"paymentLinkAmountError"_s});
    parts.error->hide();
    parts.minutes = field(u"paymentLinkMinutes"_s, u"30"_s);
    parts.minutes->setInputMethodHints(Qt::ImhDigitsOnly);
    parts.content = form({caption(u"general.total_amount"_s), parts.amount, parts.error, ui::space(12),
                          caption(u"order.minutes_expires_on"_s), parts.minutes});
    return parts;
}

DialogSendPayment::DialogSendPayment(QWidget* parent)
    : DialogSendPayment(makeParts(readableShownMoney() ? std::optional(Order::currentLeftToPay()) : std::nullopt),
                        Order::currentLeftToPay(), parent)
{}

DialogSendPayment::DialogSendPayment(Parts parts, qint64 leftToPay, QWidget* parent)
    : SuperDialog(linkOptions(u"order.send_payment_link"_s, parts.content), parent), m_amount(parts.amount),
      m_error(parts.error), m_minutes(parts.minutes), m_leftToPay(leftToPay), m_basis(shownOrderMoney())
{
    setObjectName(u"dialogSendPayment"_s);
    connect(this, &SuperDialog::validateClicked, this, &DialogSendPayment::send);
    connect(m_amount, &QLineEdit::textEdited, m_error, &QWidget::hide);
}

void DialogSendPayment::send()
{
    const LinkAmount amount = checkLinkAmount(m_amount->text(), m_leftToPay);
    m_amount->setText(amount.text);
    if (!amount.accepted()) {
        m_error->setText(i18n(amount.errorKey));
        m_error->show();
        m_amount->setFocus();
        return;
    }
    fireAndForget(sendPaymentLinkFor(amount.text, m_minutes->text(), m_basis), "payment link");
    accept();
}

QCoro::Task<void> DialogSendPayment::present() { co_await showDialog(new DialogSendPayment(hostWindow())); }
