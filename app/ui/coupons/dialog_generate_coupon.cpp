#include "ui/coupons/dialog_generate_coupon.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/refunds.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QLineEdit* emailField(const CouponContext& context)
{
    auto* email = ui::lineEdit({.objectName = u"couponEmail"_s,
                                .text = context.customerEmail(),
                                .placeholder = i18n(u"customer.fields.email"_s),
                                .minimumHeight = 40,
                                .email = true});
    return email;
}

// The warning that credit coupons were already made for the order, with their references; nothing
// when there are none.
QWidget* couponsWarning(const CouponContext& context)
{
    if (context.coupons.isEmpty())
        return nullptr;
    QLabel* warning = ui::label(Translator::instance().plural(u"order.warning_already_coupon"_s, context.coupons.size(),
                                                              {{u"count"_s, QString::number(context.coupons.size())}}),
                                ui::TextRole::Body, {.objectName = u"couponWarning"_s, .alignment = Qt::AlignCenter});
    ui::setTextColor(warning, app_colors::primary);
    QStringList references;
    for (const QJsonValue& coupon : context.coupons)
        if (const QString reference = jsonToText(coupon.toObject().value(u"reference"_s)); !reference.isEmpty())
            references << reference;
    if (references.isEmpty())
        return warning;
    QLabel* list = ui::label(references.join(u", "_s), ui::TextRole::Muted,
                             {.objectName = u"couponReferences"_s, .alignment = Qt::AlignCenter});
    auto* box = new QWidget;
    box->setLayout(ui::vbox({warning, list}, {.spacing = 2}));
    return box;
}

// Both coupon dialogs: their title, `content` in a box of `size`, "cancel" and a validate key that
// leaves closing to the dialog.
SuperDialogOptions couponOptions(QWidget* content, QSize size)
{
    SuperDialogOptions options;
    options.width = size.width();
    options.height = size.height();
    QLabel* title = SuperDialog::titleLabel(i18n(u"order.generate_coupon"_s));
    title->setObjectName(u"couponTitle"_s);
    options.title = title;
    options.content = content;
    options.closeLabel = i18n(u"general.cancel"_s);
    options.validateAction = [] {};
    return options;
}

// The credit offered for the excess left, or why none is (the order not overpaid, or its excess on
// its way back by a refund waiting for its terminal).
QLabel* creditText(const CouponContext& context)
{
    const qint64 overpaid = context.overpaidCents();
    const QString message = overpaid > 0 ? i18n(u"order.generate_coupon_text"_s, {{u"amount"_s, formatCents(overpaid)}})
                                         : nothingToGiveBackText(context.money);
    QLabel* text = ui::label(message, ui::TextRole::Body,
                             {.objectName = u"couponText"_s, .alignment = Qt::AlignCenter, .pixelSize = 18});
    text->setWordWrap(true);
    return text;
}

// That a refund still waits for its terminal, and what to do if it did not go through; nothing when
// none does.
QLabel* refundWaitingNotice(const CouponContext& context)
{
    const QString message = refundsUnderWayText(context.payments);
    if (message.isEmpty())
        return nullptr;
    QLabel* notice =
        ui::label(message, ui::TextRole::Body, {.objectName = u"refundWaitingNotice"_s, .alignment = Qt::AlignCenter});
    notice->setWordWrap(true);
    ui::setTextColor(notice, app_colors::primary);
    return notice;
}

// An overpaid order is offered a credit of its excess; an order that owes is offered none (a credit
// is money given back), the dialog then only shows the credits already made.
SuperDialogOptions creditOptions(QLineEdit* email, const CouponContext& context)
{
    auto* content = new QWidget;
    content->setObjectName(u"couponContent"_s);
    const qint64 overpaid = context.overpaidCents();
    QLabel* text = creditText(context);
    auto* emailLabel = ui::label(i18n(u"customer.fields.email"_s), ui::TextRole::Muted);
    emailLabel->setVisible(overpaid > 0);
    email->setVisible(overpaid > 0);
    content->setLayout(ui::vbox({ui::stretch(), text, refundWaitingNotice(context), ui::stretch(),
                                 couponsWarning(context), ui::stretch(), emailLabel, email, ui::stretch()},
                                {.spacing = 6}));
    const DialogSize size{.width = {.share = 0.3, .atLeast = 360}, .height = {.share = 0.3, .atLeast = 220}};
    SuperDialogOptions options = couponOptions(content, size.of(SuperDialog::screenSize()));
    options.showValidate = overpaid > 0;
    if (overpaid <= 0)
        options.closeLabel = i18n(u"general.close"_s);
    return options;
}

} // namespace

QWidget* notOverpaidNotice(const CouponContext& context)
{
    auto* notice = new QWidget;
    notice->setObjectName(u"notOverpaidNotice"_s);
    notice->setLayout(ui::vbox({ui::stretch(), creditText(context), refundWaitingNotice(context), ui::stretch(),
                                couponsWarning(context), ui::stretch()},
                               {.spacing = 6}));
    return notice;
}

OrderDialogGenerateCoupon::OrderDialogGenerateCoupon(QWidget* parent)
    : OrderDialogGenerateCoupon(nullptr, CouponContext::current(), parent)
{}

OrderDialogGenerateCoupon::OrderDialogGenerateCoupon(QLineEdit* email, CouponContext context, QWidget* parent)
    : SuperDialog(creditOptions(email ? email : (email = emailField(context)), context), parent), m_email(email),
      m_context(std::move(context))
{
    setObjectName(u"dialogGenerateCoupon"_s);
    connect(this, &SuperDialog::validateClicked, this, &OrderDialogGenerateCoupon::validate);
}

void OrderDialogGenerateCoupon::validate()
{
    if (m_email->text().trimmed().isEmpty()) {
        alertBanner(i18n(u"customer.warning_email"_s), banner_colors::red);
        return;
    }
    const std::optional<QJsonObject> body = buildCreditCouponBody(m_context, m_email->text().trimmed());
    if (!body)
        return;
    // The coupon goes on in `present`: this dialog is gone before the answer comes.
    m_body = *body;
    accept();
}

QCoro::Task<void> OrderDialogGenerateCoupon::present()
{
    // What may still go back is decided from the order as the server has it now. (Awaited in a
    // statement of its own: GCC 12 resumes a co_await inside a condition into a broken frame.)
    const bool fetched = co_await fetchBeforeGivingBack();
    if (!fetched)
        co_return;
    // The domain decides again from the order read as the coupon goes: when it changed since the
    // dialog showed it, nothing is made and the dialog opens again on the order as it now stands,
    // with the e-mail the cashier typed.
    std::optional<QString> typed;
    for (;;) {
        auto* dialog = new OrderDialogGenerateCoupon(hostWindow());
        if (typed)
            dialog->m_email->setText(*typed);
        const OrderMoney shown = dialog->m_context.money;
        const auto read = [dialog] { return std::pair(dialog->m_body, dialog->m_email->text()); };
        const std::optional<std::pair<QJsonObject, QString>> answer = co_await ui::ask(dialog, read);
        if (!answer || answer->first.isEmpty())
            co_return;
        typed = answer->second;
        const CreditNoteOutcome outcome = co_await createCreditCoupon(answer->first, shown);
        if (!outcome.orderChanged)
            co_return;
    }
}

// ---------------------------------------------------------------------------------------------------

OrderDialogGenerateFreeCoupon::Parts OrderDialogGenerateFreeCoupon::makeParts(const CouponContext& context)
{
    Parts parts{};
    parts.content = new QWidget;
    parts.content->setObjectName(u"freeCouponContent"_s);
    parts.email = emailField(context);
    parts.amount =
        ui::label(u"0"_s, ui::TextRole::Title,
                  {.objectName = u"couponAmount"_s, .alignment = Qt::AlignRight | Qt::AlignVCenter, .pixelSize = 32});
    ui::setRole(parts.amount, "amountField");
    parts.keypad = new NumericKeyboard(NumericKeyboardOptions{.doubleZero = true, .sound = false});
    parts.keypad->setObjectName(u"couponKeypad"_s);
    auto* emailLabel = ui::label(i18n(u"customer.fields.email"_s), ui::TextRole::Muted);
    parts.content->setLayout(ui::vbox({couponsWarning(context), refundWaitingNotice(context), emailLabel, parts.email,
                                       parts.amount, parts.keypad, ui::stretch()},
                                      {.spacing = 10}));
    return parts;
}

OrderDialogGenerateFreeCoupon::OrderDialogGenerateFreeCoupon(std::function<void(QJsonObject)> onValidate,
                                                             QWidget* parent)
    : OrderDialogGenerateFreeCoupon(makeParts(CouponContext::current()), CouponContext::current(),
                                    std::move(onValidate), parent)
{}

namespace {
SuperDialogOptions freeOptions(QWidget* content)
{
    const DialogSize size{.width = {.share = 0.3, .atLeast = 340},
                          .height = {.share = 0.99, .minus = 160, .atLeast = 420}};
    return couponOptions(content, size.of(SuperDialog::screenSize()));
}
} // namespace

OrderDialogGenerateFreeCoupon::OrderDialogGenerateFreeCoupon(Parts parts, CouponContext context,
                                                             std::function<void(QJsonObject)> onValidate,
                                                             QWidget* parent)
    : SuperDialog(freeOptions(parts.content), parent), m_parts(parts), m_context(std::move(context)),
      m_onValidate(std::move(onValidate))
{
    setObjectName(u"dialogGenerateFreeCoupon"_s);
    // What was paid too much, all of it: the user types less when the customer wants part in cash.
    m_amount = QString::number(m_context.overpaidCents());
    m_display = formatCents(m_amount.toLongLong());
    connect(m_parts.keypad, &NumericKeyboard::keyPressed, this, &OrderDialogGenerateFreeCoupon::pressKey);
    connect(m_parts.keypad, &NumericKeyboard::cleared, this, &OrderDialogGenerateFreeCoupon::clearAmount);
    connect(this, &SuperDialog::validateClicked, this, &OrderDialogGenerateFreeCoupon::validate);
    refresh();
}

void OrderDialogGenerateFreeCoupon::pressKey(const QString& key)
{
    if (m_amount == u"0")
        m_amount.clear();
    m_amount += key;
    m_display = formatCents(m_amount.toLongLong());
    refresh();
}

void OrderDialogGenerateFreeCoupon::clearAmount()
{
    m_amount.clear();
    m_display = u"0"_s;
    refresh();
}

void OrderDialogGenerateFreeCoupon::validate()
{
    const QString email = m_parts.email->text().trimmed();
    const QString refusal = freeCouponRefusalKey(email, m_amount, m_context.overpaidCents());
    if (!refusal.isEmpty()) {
        alertBanner(i18n(refusal), banner_colors::red);
        return;
    }
    if (m_onValidate)
        m_onValidate(buildFreeCouponBody(m_context, email, m_amount.toLongLong()));
}

QString OrderDialogGenerateFreeCoupon::email() const { return m_parts.email->text(); }

void OrderDialogGenerateFreeCoupon::setEmail(const QString& email) { m_parts.email->setText(email); }

void OrderDialogGenerateFreeCoupon::refresh() { m_parts.amount->setText(m_display); }
