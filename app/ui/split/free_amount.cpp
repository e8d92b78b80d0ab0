#include "ui/split/free_amount.h"

#include "core/hardware/cash_drawer.h"
#include "core/i18n.h"
#include "core/task.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/payment_openers.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> openDrawerThen(std::function<void()> then)
{
    co_await openCashDrawer();
    then();
}

} // namespace

FreeAmount::FreeAmount(FreeAmountOptions options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(u"freeAmount"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void FreeAmount::setAmount(const QString& amount, const std::optional<OrderMoney>& basis)
{
    m_options.amount = amount;
    m_options.basis = basis;
    if (!m_mode.isEmpty())
        showGrid();
}

bool FreeAmount::followAmount(const QString& amount, const OrderMoney& basis)
{
    m_options.amount = amount;
    m_options.basis = basis;
    if (auto* mode = qobject_cast<PaymentMode*>(m_panel.data()))
        return mode->followAmount(amount, basis);
    if (auto* cash = qobject_cast<PaymentCash*>(m_panel.data()))
        return cash->followAmount(amount, basis);
    return true;
}

bool FreeAmount::paying() const
{
    if (m_reporting)
        return true;
    if (const auto* mode = qobject_cast<const PaymentMode*>(m_panel.data()))
        return mode->addInProgress();
    if (const auto* cash = qobject_cast<const PaymentCash*>(m_panel.data()))
        return cash->addInProgress();
    return false;
}

void FreeAmount::selectMode(const QJsonObject& mode, bool cashback)
{
    m_mode = mode;
    m_cashback = cashback;
    rebuild();
}

void FreeAmount::showGrid()
{
    m_mode = {};
    m_cashback = false;
    rebuild();
}

void FreeAmount::rebuild()
{
    ui::clearLayout(layout());
    if (m_mode.isEmpty()) {
        QPointer<FreeAmount> self(this);
        // Made in this panel: a widget moved in by the layout would be styled again with all it holds.
        layout()->addWidget(new OrderPaymentModesGrid(
            3,
            [self](QJsonObject mode, bool cashback) {
                if (self)
                    onNextTurn(self, [self, mode, cashback] { self->selectMode(mode, cashback); });
            },
            this));
        static_cast<QVBoxLayout*>(layout())->addStretch();
        m_panel = nullptr;
        return;
    }
    m_panel = buildPanel();
    layout()->addWidget(m_panel);
}

QWidget* FreeAmount::buildPanel()
{
    QPointer<FreeAmount> self(this);
    auto onBack = [self] {
        if (self)
            onNextTurn(self, [self] { self->showGrid(); });
    };
    const QString reference = m_mode.value(u"reference"_s).toString();
    if (reference.isEmpty())
        return new QWidget;
    if (reference == u"passculture")
        return createPaymentPassculture({.paymentModeSelected = m_mode,
                                         .paidLines = m_options.paidLines,
                                         .showBackArrow = true,
                                         .onPaid =
                                             [self](QJsonObject payment) {
                                                 if (self)
                                                     self->completed(payment, false);
                                             },
                                         .onBack = onBack});
    if (reference == u"cash")
        return new PaymentCash({.paymentModeSelected = m_mode,
                                .paidLines = m_options.paidLines,
                                .prefillAmount = m_options.amount,
                                .basis = m_options.basis,
                                .withAmountStep = true,
                                .onPaid =
                                    [self](QJsonObject payment) {
                                        if (self)
                                            self->completed(payment, false);
                                    },
                                .onBack = onBack},
                               this);
    const bool drawer = m_mode.value(u"pos_cash_drawer_opening"_s).toBool();
    return new PaymentMode({.paymentModeSelected = m_mode,
                            .prefillAmount = m_options.amount,
                            .basis = m_options.basis,
                            .paidLines = m_options.paidLines,
                            .cashback = m_cashback,
                            .showBackArrow = true,
                            .directMode = false,
                            .onPaid =
                                [self, drawer](QJsonObject payment) {
                                    if (self)
                                        self->completed(payment, drawer);
                                },
                            .onBack = onBack},
                           this);
}

void FreeAmount::completed(const QJsonObject& payment, bool openDrawer)
{
    QPointer<FreeAmount> self(this);
    m_reporting = true;
    auto finish = [self, payment] {
        if (!self)
            return;
        self->m_reporting = false;
        // The host's handler may replace this panel: it runs last, on a later turn.
        auto onPaid = self->m_options.onPaid;
        onNextTurn(self, [self] { self->showGrid(); });
        if (onPaid)
            onPaid(payment);
    };
    if (openDrawer)
        fireAndForget(openDrawerThen(finish), "cash drawer after payment");
    else
        finish();
}

// ---------------------------------------------------------------------------------------------------

ButtonValidateAmount::ButtonValidateAmount(const QString& text, std::function<void()> onValidate, QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(u"buttonValidateAmount"_s);
    setProperty("role", u"primary"_s);
    setMinimumHeight(64);
    setCursor(Qt::PointingHandCursor);
    setAmountText(text);
    connect(this, &QPushButton::clicked, this, [onValidate = std::move(onValidate)] {
        if (onValidate)
            onValidate();
    });
}

void ButtonValidateAmount::setAmountText(const QString& text)
{
    setText(i18n(u"payment.validate_amount"_s) + u'\n' + text);
}
