#include "ui/payment/dialog_print_payment_proof.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/payment/payment_modes.h"
#include "domain/payment/shown_money.h"
#include "ui/common/app_icons.h"
#include "ui/common/by_layout.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/loader.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

QLayout* headerRow(const QJsonObject& payment)
{
    return ui::hbox({ui::label(getPaymentModeName(jsonToText(payment.value(u"mode"_s))), ui::TextRole::Title,
                               {.objectName = u"proofModeName"_s, .pixelSize = 18, .weight = QFont::DemiBold}),
                     ui::stretch(),
                     ui::label(paymentAmountText(payment), ui::TextRole::Title,
                               {.objectName = u"proofAmount"_s, .pixelSize = 18, .weight = QFont::DemiBold})},
                    {.spacing = 8});
}

} // namespace

ProofTile::ProofTile(char32_t glyph, QString top, QString bottom, QWidget* parent)
    : TileButton(parent), m_glyph(glyph), m_top(std::move(top)), m_bottom(std::move(bottom))
{
    setMinimumHeight(72);
    setAccessibleName(m_top + u' ' + m_bottom);
}

void ProofTile::setBusy(bool busy)
{
    m_busy = busy;
    update();
}

QSize ProofTile::sizeHint() const { return {200, 80}; }

void ProofTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(isDown() ? tw_colors::grey700 : tw_colors::grey800));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    paintFocusMark(painter, 8);
    painter.setPen(theme::color(app_colors::primary));
    if (m_busy) {
        painter.setFont(theme::iconFont(26));
        painter.drawText(rect(), Qt::AlignCenter, app_icons::glyph(Loader::kGlyph));
        return;
    }
    const QRect iconBox(12, 0, 40, height());
    painter.setFont(theme::iconFont(24));
    painter.drawText(iconBox, Qt::AlignCenter, app_icons::glyph(m_glyph));
    const QRect textBox = rect().adjusted(60, 8, -8, -8);
    painter.setPen(theme::color(app_colors::white));
    painter.setFont(theme::font(15, QFont::DemiBold));
    painter.drawText(textBox.adjusted(0, 0, 0, -textBox.height() / 2), Qt::AlignLeft | Qt::AlignBottom, m_top);
    painter.setPen(theme::color(tw_colors::grey400));
    painter.setFont(theme::font(14));
    painter.drawText(textBox.adjusted(0, textBox.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_bottom);
}

// ---------------------------------------------------------------------------------------------------

PaymentProofContent::PaymentProofContent(QJsonObject payment, Layout layout, QWidget* parent)
    : QWidget(parent), m_payment(std::move(payment)), m_layout(layout)
{
    setObjectName(u"paymentProofContent"_s);
    m_order = orderBox().get(u"order"_s).toObject();
    m_tickets = proofTickets(m_payment, m_layout);
    const bool phoneLayout = m_layout != Layout::Large;

    m_email = ui::lineEdit({.objectName = u"proofEmail"_s,
                            .text = getInString(m_order, u"customer.user.email"),
                            .placeholder = i18n(u"payment.customer_email"_s),
                            .minimumHeight = 40,
                            .email = true});
    m_proofText = new QPlainTextEdit;
    m_proofText->setObjectName(u"proofText"_s);
    m_proofText->setPlaceholderText(i18n(u"order.proof_text"_s));
    m_proofText->setMaximumHeight(phoneLayout ? 120 : 80);

    auto* proofTile = new ProofTile(icons::print, i18n(u"general.print"_s), i18n(u"payment.proof"_s));
    proofTile->setObjectName(u"proofPrintProof"_s);
    auto* merchantTile = new ProofTile(icons::receipt, i18n(u"general.print"_s), i18n(u"payment.merchant_ticket"_s));
    merchantTile->setObjectName(u"proofPrintMerchant"_s);
    auto* customerTile = new ProofTile(icons::receipt, i18n(u"general.print"_s), i18n(u"payment.customer_ticket"_s));
    customerTile->setObjectName(u"proofPrintCustomer"_s);
    m_sendTile = new ProofTile(icons::envelope, i18n(u"general.send_by_email"_s), i18n(u"payment.customer_ticket"_s));
    m_sendTile->setObjectName(u"proofSendEmail"_s);

    const QString merchantKind = phoneLayout ? u"MERCHANT_TICKET"_s : u"merchant"_s;
    const QString customerKind = phoneLayout ? u"HOLDER_TICKET"_s : u"customer"_s;
    connect(proofTile, &QAbstractButton::clicked, this, [this] { printTicket(QString()); });
    connect(merchantTile, &QAbstractButton::clicked, this, [this, merchantKind] { printTicket(merchantKind); });
    connect(customerTile, &QAbstractButton::clicked, this, [this, customerKind] { printTicket(customerKind); });
    connect(m_sendTile, &QAbstractButton::clicked, this, &PaymentProofContent::sendEmail);

    auto* proofPart = new QWidget;
    proofPart->setObjectName(u"proofPart"_s);
    proofPart->setLayout(ui::vbox({m_proofText, proofTile}, {.margins = {0, 0, 0, 0}, .spacing = 8}));
    auto* emailPart = new QWidget;
    emailPart->setObjectName(u"proofEmailPart"_s);
    emailPart->setLayout(ui::vbox({m_email, m_sendTile}, {.margins = {0, 0, 0, 0}, .spacing = 8}));

    if (phoneLayout) {
        // The e-mail part and both ticket tiles follow the merchant ticket: a terminal payment has one.
        const bool tickets = m_tickets.hasMerchant();
        emailPart->setVisible(tickets);
        merchantTile->setVisible(tickets);
        customerTile->setVisible(tickets);
        setLayout(ui::vbox({headerRow(m_payment), emailPart, proofPart, merchantTile, customerTile, ui::stretch()},
                           {.spacing = 12}));
    } else {
        merchantTile->setVisible(m_tickets.hasMerchant());
        customerTile->setVisible(m_tickets.hasCustomer());
        emailPart->setVisible(m_tickets.hasCustomer());
        setLayout(ui::vbox({headerRow(m_payment),
                            ui::hbox({{proofPart, 1, Qt::AlignTop},
                                      {merchantTile, 1, Qt::AlignTop},
                                      {customerTile, 1, Qt::AlignTop},
                                      {emailPart, 1, Qt::AlignTop}},
                                     {.spacing = 12}),
                            ui::stretch()},
                           {.spacing = 12}));
    }
}

void PaymentProofContent::printTicket(const QString& kind)
{
    ProofPrint print;
    print.layout = m_layout == Layout::Large ? Layout::Large : Layout::Phone;
    print.payment = m_payment;
    print.order = m_order;
    print.tickets = m_tickets;
    print.kind = kind;
    print.proofText = m_proofText->toPlainText();
    fireAndForget(printPaymentProof(print), "payment proof print");
    // The large layout's print tiles close the dialog while the printing goes on.
    if (m_layout == Layout::Large)
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->reject();
}

void PaymentProofContent::sendEmail()
{
    // One e-mail at a time: a second tap while the first runs sends nothing.
    if (m_sendInProgress)
        return;
    m_sendInProgress = true;
    m_sendTile->setBusy(true);
    auto finished = [this] {
        m_sendInProgress = false;
        m_sendTile->setBusy(false);
    };
    runFor(
        this, sendPaymentProofEmail(jsonToText(m_payment.value(u"_id"_s)), m_email->text()),
        [finished](bool) { finished(); }, "payment proof e-mail", finished);
}

// ---------------------------------------------------------------------------------------------------

namespace {

SuperDialogOptions proofOptions(QWidget* content, DialogSize size)
{
    return {.size = size,
            .title = SuperDialog::titleLabel(i18n(u"payment.proof"_s)),
            .content = content,
            .showValidate = false};
}

} // namespace

namespace phone {
DialogPrintPaymentProof::DialogPrintPaymentProof(QJsonObject payment, QWidget* parent)
    : SuperDialog(proofOptions(new PaymentProofContent(std::move(payment), Layout::Phone),
                               {.width = {.share = 0.99, .minus = 48, .exact = true},
                                .height = {.share = 0.99, .minus = 140, .exact = true}}),
                  parent)
{
    setObjectName(u"dialogPrintPaymentProof"_s);
}
} // namespace phone

namespace large {
DialogPrintPaymentProof::DialogPrintPaymentProof(QJsonObject payment, QWidget* parent)
    : SuperDialog(
        proofOptions(new PaymentProofContent(std::move(payment), Layout::Large),
                     {.width = {.share = 0.7, .exact = true}, .height = {.share = 0.3, .atLeast = 220, .exact = true}}),
        parent)
{
    setObjectName(u"dialogPrintPaymentProof"_s);
}
} // namespace large

QCoro::Task<void> OrderPaymentDialogPrintProofController::render(QJsonObject payment)
{
    co_await showDialogByLayout<phone::DialogPrintPaymentProof, large::DialogPrintPaymentProof>(payment, hostWindow());
}
