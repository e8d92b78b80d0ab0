#include "ui/payment/payment_cash.h"

#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/order/after_payment.h"
#include "domain/order/order_record.h"
#include "domain/realtime/button_sound.h"
#include "domain/settings.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

QWidget* paymentModeHeader(const QJsonObject& mode, const QString& title, bool backArrow, std::function<void()> onBack,
                           QWidget* owner, QWidget* parent);
QLabel* paymentAmountBar(const QString& name, QWidget* parent);

namespace {

QString modeName(const QJsonObject& mode)
{
    const QJsonValue name = mode.value(u"name"_s);
    return name.isUndefined() || name.isNull() ? i18n(u"general.other"_s) : jsonToText(name);
}

QPushButton* cashKey(const QString& text, const QString& name, Argb background, Argb color, QWidget* keyboard)
{
    auto* key = new QPushButton(text, keyboard);
    key->setObjectName(name);
    key->setMinimumHeight(48);
    key->setFont(theme::font(18, QFont::DemiBold));
    ui::setButtonColors(key, background, color);
    return key;
}

// What follows a recorded cash payment: the change given first when some is due, then the
// announcement and the after-payment job (preparation, finish question, refund of an excess), which
// hands the payment to `onPaid`. Not a member, so that it finishes even when the panel is gone.
QCoro::Task<void> finishCashPayment(QJsonObject payment, bool changeDue, QString changeText,
                                    std::function<void(QJsonObject)> onPaid)
{
    if (changeDue)
        co_await openCashChangeDialog(changeText);
    eventBus().fire(PaymentSended());
    std::function<void()> done = [onPaid, payment] { onPaid(payment); };
    co_await processActionAfterOrderPaid(payment, done);
}

} // namespace

const QList<QPair<QString, qint64>>& CashKeyboard::denominations()
{
    static const QList<QPair<QString, qint64>> keys = {{u"+ 50 €"_s, 5000}, {u"+ 20 €"_s, 2000}, {u"+ 10 €"_s, 1000},
                                                       {u"+ 5 €"_s, 500},   {u"+ 2 €"_s, 200},   {u"+ 1 €"_s, 100},
                                                       {u"+ 50 ct"_s, 50},  {u"+ 20 ct"_s, 20},  {u"+ 10 ct"_s, 10},
                                                       {u"+ 5 ct"_s, 5},    {u"+ 2 ct"_s, 2},    {u"+ 1 ct"_s, 1}};
    return keys;
}

CashKeyboard::CashKeyboard(const QString& validateText, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"cashKeyboard"_s);
    using namespace tw_colors;
    static const Argb colors[] = {orange400, blue400,   red400,    grey400,   amber300,  zinc300,
                                  yellow500, yellow500, yellow500, orange700, orange700, orange700};
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    int index = 0;
    for (const auto& [label, cents] : denominations()) {
        auto* key = cashKey(label, u"cashKey_"_s + QString::number(cents), colors[index], app_colors::black, this);
        connect(key, &QPushButton::clicked, this, [this, value = cents] { Q_EMIT keyPressed(value); });
        grid->addWidget(key, index / 3, index % 3);
        ++index;
    }
    auto* clear = cashKey(u"C"_s, u"cashKey_C"_s, payment_colors::cashKey, theme::kClearKeyRed, this);
    connect(clear, &QPushButton::clicked, this, &CashKeyboard::cleared);
    auto* validate = cashKey(validateText, u"validateKey"_s, payment_colors::cashKey, app_colors::primary, this);
    connect(validate, &QPushButton::clicked, this, &CashKeyboard::validated);
    grid->addWidget(clear, 4, 0);
    grid->addWidget(validate, 4, 1, 1, 2);
    m_validate = validate;
}

void CashKeyboard::setValidationAllowed(bool allowed) { m_validate->setVisible(allowed); }

// ---------------------------------------------------------------------------------------------------

PaymentCash::PaymentCash(PaymentCashOptions options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(u"paymentCash"_s);
    m_returnsMode = settings::cashDefaultReturnsMode();
    // Decided now, from the order as given (a tool's computation, a tile's read) or as the screens show
    // it: the payment passes the gate with that, whatever the screens take meanwhile.
    m_basis = m_options.basis.value_or(shownOrderMoney());
    m_cash.requested = m_options.basis ? prefilledWithRest(m_options.prefillAmount, m_basis)
                                       : prefilledWithRest(m_options.prefillAmount);
    m_cash.step = m_options.withAmountStep ? CashEntry::Step::Payment : CashEntry::Step::Returns;

    // Made from the outside in, each widget in its final parent: under the app's style sheet a widget
    // moved into another is styled again with all it holds, and the steps were moved three levels.
    m_steps = new QStackedWidget(this);
    setLayout(ui::vbox({m_steps}));
    m_paymentStep = makePaymentStep();
    m_steps->addWidget(m_paymentStep);
    m_returnsStep = makeReturnsStep();
    m_steps->addWidget(m_returnsStep);
    rebuild();
}

// The requested-amount step: the amount and its keypad.
QWidget* PaymentCash::makePaymentStep()
{
    const QJsonObject& mode = m_options.paymentModeSelected;
    auto* step = new QWidget(m_steps);
    step->setObjectName(u"cashPaymentStep"_s);
    QWidget* header = paymentModeHeader(mode, modeName(mode), m_options.withAmountStep, m_options.onBack, this, step);
    m_requestedDisplay = paymentAmountBar(u"cashRequested"_s, step);
    auto* requestedKeys = new NumericKeyboard({.validation = true,
                                               .validationLabel = i18n(u"payment.validate_amount_requested"_s),
                                               .validationColor = app_colors::primary,
                                               .doubleZero = true},
                                              step);
    connect(requestedKeys, &NumericKeyboard::keyPressed, this, [this](const QString& key) {
        m_cash.requested.press(key);
        rebuild();
    });
    connect(requestedKeys, &NumericKeyboard::cleared, this, [this] {
        m_cash.requested.clear();
        rebuild();
    });
    connect(requestedKeys, &NumericKeyboard::validated, this, [this] {
        if (m_cash.validateRequested())
            rebuild();
    });
    step->setLayout(ui::vbox({header, m_requestedDisplay, {requestedKeys, 1}}, {.spacing = 8}));
    return step;
}

// The received-amount step: its header (back to the requested amount), the received and returned
// amounts, the switch between counting and typing, and both keyboards.
QWidget* PaymentCash::makeReturnsStep()
{
    auto* step = new QWidget(m_steps);
    step->setObjectName(u"cashReturnsStep"_s);
    QWidget* header = makeReturnsHeader(step);
    QWidget* receivedBox = makeReceivedBox(step);
    makeReturnedBox(step);
    auto* detailsLabel = ui::label(i18n(u"payment_location.cash_details"_s), ui::TextRole::Muted, {.parent = step});
    m_modeSwitch = new QCheckBox(step);
    m_modeSwitch->setObjectName(u"returnsModeSwitch"_s);
    connect(m_modeSwitch, &QCheckBox::clicked, this, &PaymentCash::toggleReturnsMode);
    auto* switchRow = ui::hbox(
        {ui::stretch(), detailsLabel, m_modeSwitch,
         ui::label(i18n(u"payment_location.without_details"_s), ui::TextRole::Muted, {.parent = step}), ui::stretch()},
        {.spacing = 8});
    m_returnsColumn =
        ui::vbox({header, ui::hbox({{receivedBox, 1}, {m_returnedBox, 1}}, {.spacing = 8}), switchRow}, {.spacing = 8});
    step->setLayout(m_returnsColumn);
    return step;
}

QWidget* PaymentCash::makeReturnsHeader(QWidget* step)
{
    QPointer<PaymentCash> self(this);
    QWidget* header = paymentModeHeader(
        m_options.paymentModeSelected, QString(), m_options.withAmountStep,
        [self] {
            if (!self || self->m_addInProgress)
                return;
            self->m_cash.resetReturns();
            self->m_cash.step = CashEntry::Step::Payment;
            self->rebuild();
        },
        this, step);
    m_returnsTitle = header->findChild<QLabel*>(u"paymentModeTitle"_s);
    return header;
}

QWidget* PaymentCash::makeReceivedBox(QWidget* step)
{
    // The box's look first, then its labels in it.
    auto* receivedBox = new QWidget(step);
    receivedBox->setObjectName(u"cashReceivedBox"_s);
    receivedBox->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(receivedBox, {.background = tw_colors::grey800, .radius = 6});
    m_receivedDisplay = ui::label(
        QString(), ui::TextRole::Title,
        {.objectName = u"cashReceived"_s, .alignment = Qt::AlignCenter, .pixelSize = 26, .parent = receivedBox});
    receivedBox->setLayout(
        ui::vbox({m_receivedDisplay, ui::label(i18n(u"payment.amount_received"_s), ui::TextRole::Muted,
                                               {.alignment = Qt::AlignCenter, .parent = receivedBox})},
                 {.margins = {8, 8, 8, 8}}));
    return receivedBox;
}

void PaymentCash::makeReturnedBox(QWidget* step)
{
    m_returnedBox = new QWidget(step);
    m_returnedBox->setObjectName(u"cashReturnedBox"_s);
    m_returnedBox->setAttribute(Qt::WA_StyledBackground);
    m_returnedDisplay = ui::label(
        QString(), ui::TextRole::Title,
        {.objectName = u"cashReturned"_s, .alignment = Qt::AlignCenter, .pixelSize = 26, .parent = m_returnedBox});
    m_returnedStatus =
        ui::label(QString(), ui::TextRole::Body,
                  {.objectName = u"cashReturnedStatus"_s, .alignment = Qt::AlignCenter, .parent = m_returnedBox});
    m_returnedBox->setLayout(ui::vbox({m_returnedDisplay, m_returnedStatus}, {.margins = {8, 8, 8, 8}}));
}

// The counting keyboard and the typing one; the page shows the one of the returns mode.
// The counting keyboard and the typing one; the page shows the one of the returns mode, each made the
// first time its mode is shown (most tills never type what they are handed).
void PaymentCash::makeCashKeys()
{
    QWidget* step = m_returnsStep;
    m_cashKeys = new CashKeyboard(i18n(u"payment.validate_amount_received"_s), step);
    connect(m_cashKeys, &CashKeyboard::keyPressed, this, [this](qint64 cents) {
        if (m_addInProgress)
            return;
        m_cash.addReceived(cents);
        rebuild();
    });
    connect(m_cashKeys, &CashKeyboard::cleared, this, &PaymentCash::clearReceived);
    connect(m_cashKeys, &CashKeyboard::validated, this, &PaymentCash::processAddPayment);
    // Below the switch; the keyboard of the other mode, when made, is hidden and takes no room.
    m_returnsColumn->addWidget(m_cashKeys, 1);
}

void PaymentCash::makeManualKeys()
{
    QWidget* step = m_returnsStep;
    auto* manual = new NumericKeyboard({.validation = true,
                                        .validationLabel = i18n(u"payment.validate_amount_received"_s),
                                        .validationColor = app_colors::primary,
                                        .doubleZero = true},
                                       step);
    manual->setObjectName(u"cashManualKeyboard"_s);
    m_manualKeys = manual;
    connect(manual, &NumericKeyboard::keyPressed, this, [this](const QString& key) {
        if (m_addInProgress)
            return;
        m_cash.typeReceived(key);
        rebuild();
    });
    connect(manual, &NumericKeyboard::cleared, this, &PaymentCash::clearReceived);
    connect(manual, &NumericKeyboard::validated, this, &PaymentCash::processAddPayment);
    m_returnsColumn->addWidget(m_manualKeys, 1);
}

void PaymentCash::clearReceived()
{
    if (m_addInProgress)
        return;
    m_cash.resetReturns();
    rebuild();
}

void PaymentCash::toggleReturnsMode()
{
    if (m_addInProgress)
        return;
    m_cash.resetReturns();
    m_returnsMode = m_returnsMode == u"detail" ? u"manual"_s : u"detail"_s;
    rebuild();
}

void PaymentCash::rebuild()
{
    const bool returns = m_cash.step == CashEntry::Step::Returns;
    m_steps->setCurrentWidget(returns ? m_returnsStep : m_paymentStep);
    m_requestedDisplay->setText(m_cash.requested.display);
    if (m_returnsTitle)
        // An amount, even when nothing is left to take ("0,00 €", not the keypad's bare "0"); a dash
        // while the rest it would take could not be read and nothing was typed.
        m_returnsTitle->setText(modeName(m_options.paymentModeSelected) + u" ("_s
                                + formatCentsOrDash(m_cash.requested.shownCents()) + u")"_s);
    m_receivedDisplay->setText(m_cash.receivedDisplay);
    m_returnedDisplay->setText(m_cash.returnedDisplay);
    QString status;
    Argb color = payment_colors::cashKey;
    switch (m_cash.tone) {
    case CashEntry::Tone::Neutral:
        break;
    case CashEntry::Tone::Give:
        status = i18n(u"payment.to_give"_s);
        color = payment_colors::giveBack;
        break;
    case CashEntry::Tone::Missing:
        status = i18n(u"general.rest"_s);
        color = payment_colors::missing;
        break;
    case CashEntry::Tone::Even:
        color = payment_colors::giveBack;
        break;
    }
    m_returnedStatus->setText(status);
    ui::setBox(m_returnedBox, {.background = color, .radius = 6});
    m_modeSwitch->setChecked(m_returnsMode == u"manual");
    const bool counting = m_returnsMode == u"detail";
    const bool typing = m_returnsMode == u"manual";
    if (counting && !m_cashKeys)
        makeCashKeys();
    if (typing && !m_manualKeys)
        makeManualKeys();
    // Locked while the payment is being recorded: a key then would change what the change dialog shows.
    if (m_cashKeys) {
        m_cashKeys->setVisible(counting);
        m_cashKeys->setValidationAllowed(!m_addInProgress);
        m_cashKeys->setEnabled(!m_addInProgress);
    }
    if (m_manualKeys) {
        m_manualKeys->setVisible(typing);
        m_manualKeys->setEnabled(!m_addInProgress);
        if (auto* validate = m_manualKeys->findChild<QPushButton*>(u"validateKey"_s))
            validate->setVisible(!m_addInProgress);
    }
    m_modeSwitch->setEnabled(!m_addInProgress);
}

bool PaymentCash::followAmount(const QString& prefill, const OrderMoney& basis)
{
    if (m_addInProgress || !m_cash.requested.typed.isEmpty())
        return false;
    m_options.prefillAmount = prefill;
    m_basis = basis;
    m_cash.setRequested(prefilledWithRest(prefill, basis));
    rebuild();
    return true;
}

void PaymentCash::processAddPayment()
{
    // Nothing to record: the rest it followed is gone (another till paid it, or a card payment pending
    // takes it).
    if (m_addInProgress || !m_cash.requested.payable())
        return;
    m_addInProgress = true;
    rebuild();
    // The till's bip says the cash was taken into account (when the organisation wants sounds).
    playCashBip();
    const QJsonObject map =
        buildCashPaymentMap(m_options.paymentModeSelected, m_cash, m_options.paidLines, chargedOnNow());
    const bool changeDue = m_cash.changeDue();
    const QString changeText = m_cash.returnedDisplay;
    QPointer<PaymentCash> self(this);
    auto onPaid = [self](QJsonObject payment) {
        if (self && self->m_options.onPaid)
            self->m_options.onPaid(payment);
    };
    auto failed = [this] {
        m_addInProgress = false;
        rebuild();
    };
    // The gate stopped it: the next validation is decided from the order as the gate read it, and an
    // amount the cashier did not type follows its rest, the step's header with it (the cash received
    // stays, its change worked out again).
    auto stopped = [self](OrderMoney read) {
        if (!self)
            return;
        self->m_basis = read;
        if (self->m_cash.requested.typed.isEmpty())
            self->m_cash.setRequested(prefilledWithRest(self->m_options.prefillAmount, read));
    };
    runFor(
        this, recordCashPayment(map, m_basis, stopped),
        [failed, changeDue, changeText, onPaid](std::optional<QJsonObject> posted) {
            if (!posted)
                return failed();
            fireAndForget(finishCashPayment(*posted, changeDue, changeText, onPaid), "cash payment done");
        },
        "cash payment", failed);
}

// Built outside the coroutine: GCC 12 cannot keep an initializer list in a coroutine frame.
static SuperDialog* cashChangeDialog(const QString& returnedDisplay)
{
    auto* amount = ui::label(
        returnedDisplay, ui::TextRole::Title,
        {.objectName = u"cashChangeAmount"_s, .alignment = Qt::AlignCenter, .pixelSize = 40, .weight = QFont::Bold});
    ui::setTextColor(amount, payment_colors::giveBack);
    auto* content = new QWidget;
    content->setLayout(ui::vbox({ui::stretch(),
                                 ui::label(i18n(u"payment.amount_to_give"_s), ui::TextRole::Body,
                                           {.alignment = Qt::AlignCenter, .pixelSize = 20}),
                                 amount, ui::stretch()},
                                {.spacing = 10}));
    auto* dialog = new SuperDialog(
        {.size = DialogSize{.width = {.share = 0.3, .atLeast = 300}, .height = {.share = 0.3, .atLeast = 160}},
         .showTitle = false,
         .content = content,
         // Its close button goes on with the payment: a stray tap must not.
         .dismissible = false,
         .showValidate = false},
        hostWindow());
    dialog->setObjectName(u"cashChangeDialog"_s);
    return dialog;
}

QCoro::Task<void> openCashChangeDialog(QString returnedDisplay)
{
    co_await showDialog(cashChangeDialog(returnedDisplay));
}
