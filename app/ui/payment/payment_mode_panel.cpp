#include "ui/payment/payment_mode_panel.h"

#include "core/colors.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/order/order_record.h"
#include "domain/order/order_requests.h"
#include "domain/payment/terminal_outcome.h"
#include "domain/payment/terminal_road.h"
#include "domain/settings.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/theme.h"
#include "ui/order/line_action.h"
#include "ui/payment/dialog_payment_gateway.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

std::function<void()>& storedTerminalResultPrompt()
{
    static std::function<void()> prompt;
    return prompt;
}

namespace {
const bool kPromptReset = registerSeamReset([] { storedTerminalResultPrompt() = {}; });
} // namespace

namespace {

QString modeTitle(const QJsonObject& mode, bool cashback)
{
    if (cashback)
        return u"Cashback"_s;
    const QJsonValue name = mode.value(u"name"_s);
    return name.isUndefined() || name.isNull() ? i18n(u"general.other"_s) : jsonToText(name);
}

} // namespace

// The mode's coloured header with its optional back arrow, shared with the cash panel; made in its
// panel (`parent`), its look set before its parts are made in it.
QWidget* paymentModeHeader(const QJsonObject& mode, const QString& title, bool backArrow, std::function<void()> onBack,
                           QWidget* owner, QWidget* parent)
{
    const Argb color = convertToColorFromRGB(mode.value(u"color"_s).toString());
    auto* header = new QWidget(parent);
    header->setObjectName(u"paymentModeHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(header, {.background = color, .radius = 6, .border = color});
    QPushButton* back = nullptr;
    if (backArrow) {
        back = new QPushButton(app_icons::glyph(line_glyphs::chevronLeft), header);
        back->setObjectName(u"paymentBack"_s);
        back->setFont(theme::iconFont(18));
        back->setFlat(true);
        back->setFixedSize(44, 44);
        QObject::connect(back, &QPushButton::clicked, owner, [onBack] {
            if (onBack)
                onBack();
        });
    }
    header->setLayout(ui::hbox(
        {back,
         {ui::label(
              title, ui::TextRole::Title,
              {.objectName = u"paymentModeTitle"_s, .pixelSize = 20, .weight = QFont::DemiBold, .parent = header}),
          1}},
        {.margins = {10, 6, 10, 6}, .spacing = 8}));
    return header;
}

QLabel* paymentAmountBar(const QString& name, QWidget* parent)
{
    auto* display = ui::label(
        QString(), ui::TextRole::Title,
        {.objectName = name, .alignment = Qt::AlignRight | Qt::AlignVCenter, .pixelSize = 30, .parent = parent});
    display->setMinimumHeight(56);
    display->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(display, {.background = tw_colors::grey800, .radius = 6, .padding = u"0 12px"_s});
    return display;
}

PaymentMode::PaymentMode(PaymentModeOptions options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(u"paymentMode"_s);
    const QJsonObject& mode = m_options.paymentModeSelected;
    m_gatewayOpening = mode.value(u"pos_payment_gateway_opening"_s).toBool(false);
    // The amount is decided now, from the order as given (a tool's computation, a tile's read) or as
    // the screens show it: the charge passes the gate with that, whatever the screens take meanwhile.
    m_basis = m_options.basis.value_or(shownOrderMoney());
    // A cashback panel opens empty: the keypad takes the cash to hand back, never what is left to pay
    // (the card adds that itself). Its bar reads an amount of nothing as the other keypads' bars do.
    if (!m_options.cashback)
        m_entry = m_options.basis ? prefilledWithRest(m_options.prefillAmount, m_basis)
                                  : prefilledWithRest(m_options.prefillAmount);
    else
        m_entry.display = formatCents(0);
    m_attempt = new PaymentAttempt(attemptUi(), this);
    // A scan fills the reference, shown or not; it is sent only when the mode asks for one.
    m_scan = eventBus().subscribe<ScanResult>([this](const ScanResult& scan) {
        m_scanned = scan.code;
        if (m_reference)
            m_reference->setText(scan.code);
    });

    // The parts are made in the panel: under the app's style sheet a widget moved into another by a
    // layout is styled again with all it holds.
    if (m_options.directMode) {
        // A server terminal's answer may take minutes (the customer at the terminal): the panel says how long.
        const std::optional<std::chrono::milliseconds> answerWait =
            handedToServerTerminal(mode) ? std::optional(handOverWait()) : std::nullopt;
        setLayout(ui::vbox({ui::stretch(), gatewayWaitingContent(answerWait, this), ui::stretch()}));
        // The panel has no key to press twice, but the tile may be tapped again while it opens.
        m_addInProgress = true;
        QMetaObject::invokeMethod(
            this, [this] { processAddPayment(); }, Qt::QueuedConnection);
        return;
    }

    QWidget* header = paymentModeHeader(mode, modeTitle(mode, m_options.cashback), m_options.showBackArrow,
                                        m_options.onBack, this, this);
    m_display = paymentAmountBar(u"paymentAmount"_s, this);
    const bool cardPrintAllowed = settings::cardPrintEnabled();
    if (m_gatewayOpening && cardPrintAllowed && mode.value(u"reference"_s) == u"credit-card"_s && !m_options.cashback) {
        m_cardPrint = new QCheckBox(i18n(u"payment.make_card_print"_s), this);
        m_cardPrint->setObjectName(u"cardPrintSwitch"_s);
    }
    QWidget* referenceLabel = nullptr;
    if (mode.value(u"modeReferenceEnabled"_s).toBool(false)) {
        const QJsonValue name = mode.value(u"modeReferenceName"_s);
        referenceLabel = ui::label(name.isString() ? name.toString() : i18n(u"payment.check_number"_s),
                                   ui::TextRole::Muted, {.parent = this});
        m_reference =
            ui::lineEdit({.objectName = u"modeReference"_s, .text = m_scanned, .minimumHeight = 40, .parent = this});
    }
    m_keyboard = new NumericKeyboard(
        {.validation = true, .validationColor = app_colors::primary, .doubleZero = true, .sound = true}, this);
    connect(m_keyboard, &NumericKeyboard::keyPressed, this, &PaymentMode::press);
    connect(m_keyboard, &NumericKeyboard::cleared, this, &PaymentMode::clear);
    connect(m_keyboard, &NumericKeyboard::validated, this, [this] {
        if (m_addInProgress)
            return;
        m_addInProgress = true;
        refresh();
        processAddPayment();
    });
    setLayout(ui::vbox({header, m_display, m_cardPrint, referenceLabel, m_reference, {m_keyboard, 1}}, {.spacing = 8}));
    refresh();
}

PaymentMode::~PaymentMode() = default;

void PaymentMode::press(const QString& key)
{
    if (m_addInProgress)
        return;
    m_entry.press(key);
    refresh();
}

void PaymentMode::clear()
{
    if (m_addInProgress)
        return;
    m_entry.clear();
    if (m_reference)
        m_reference->clear();
    refresh();
}

void PaymentMode::refresh()
{
    if (m_display)
        m_display->setText(m_entry.display);
    if (m_keyboard) {
        if (auto* validate = m_keyboard->findChild<QPushButton*>(u"validateKey"_s))
            validate->setVisible(!m_addInProgress);
        m_keyboard->setEnabled(!m_addInProgress);
    }
}

bool PaymentMode::followAmount(const QString& prefill, const OrderMoney& basis)
{
    if (m_addInProgress || m_options.cashback || m_options.directMode || !m_entry.typed.isEmpty())
        return false;
    m_options.prefillAmount = prefill;
    m_basis = basis;
    m_entry = prefilledWithRest(prefill, basis);
    refresh();
    return true;
}

QString PaymentMode::paymentId() const { return m_attempt->paymentId(); }

SuperDialog* PaymentMode::waitingDialog() const { return m_waiting.data(); }

TerminalAttemptUi PaymentMode::attemptUi()
{
    TerminalAttemptUi ui;
    ui.storedResultWarning = []() -> QCoro::Task<void> {
        if (storedTerminalResultPrompt())
            storedTerminalResultPrompt()();
        co_return;
    };
    ui.terminalDisconnected = []() -> QCoro::Task<void> {
        co_await showDialog(new DialogTerminalDisconnected(hostWindow()));
    };
    ui.openWaiting = [this](bool dismissible, std::optional<std::chrono::milliseconds> answerWait) {
        auto* dialog = new DialogPaymentGatewayWaiting(hostWindow(), dismissible, answerWait);
        m_waiting = dialog;
        fireAndForget(showDialog(dialog), "gateway waiting");
    };
    // By its own handle, and only while it is open: never a step back that could leave the page.
    ui.closeWaiting = [this] {
        if (m_waiting && m_waiting->isVisible())
            m_waiting->reject();
        m_waiting.clear();
    };
    ui.keepWaiting = [](TerminalWait wait) {
        return DialogTerminalTimeLimit::ask(wait == TerminalWait::Login ? DialogTerminalTimeLimit::Wait::Login
                                                                        : DialogTerminalTimeLimit::Wait::Result);
    };
    return ui;
}

void PaymentMode::processAddPayment()
{
    m_addInProgress = true;
    refresh();
    auto stop = [this] {
        m_addInProgress = false;
        refresh();
        if (m_options.onEnded)
            m_options.onEnded();
    };
    PaymentAttemptInputs inputs{.mode = m_options.paymentModeSelected,
                                .amountText = m_entry.amount,
                                .typedText = m_entry.typed,
                                .cashback = m_options.cashback,
                                .paidLines = m_options.paidLines,
                                .modeReference = m_reference ? m_reference->text() : QString(),
                                .cardPrint = m_cardPrint && m_cardPrint->isChecked(),
                                .directMode = m_options.directMode,
                                .restOfOrder = m_options.restOfOrder,
                                .basis = m_basis};
    auto paid = [this](QJsonObject payment) {
        // A terminal payment empties the keypad once reconciled; the plain road keeps it to the host.
        if (payment.value(u"provider"_s) == u"nepting"_s && !payment.contains(u"pos_serial_number"_s)) {
            m_entry.clear();
            refresh();
        }
        if (m_options.onPaid)
            m_options.onPaid(payment);
    };
    auto ended = [this, stop](AttemptEnd end) {
        // The gate stopped the charge (the order changed since the amount was decided, or a card payment
        // pending takes the rest): the next validation is decided from the order as the gate read it, and
        // an amount the cashier did not type follows it.
        // A panel left open after its own payment decides its next amount from the order as it shows
        // now, that payment included (the road fetched it).
        if (end == AttemptEnd::Paid)
            m_basis = shownOrderMoney();
        if (end == AttemptEnd::Nothing && m_attempt->stoppedOn()) {
            m_basis = *m_attempt->stoppedOn();
            if (!m_options.cashback && m_entry.typed.isEmpty())
                m_entry = prefilledWithRest(m_options.prefillAmount, m_basis);
        }
        stop();
    };
    runFor(this, m_attempt->run(inputs, paid), ended, "payment by mode", stop);
}
