#include "ui/payment/order_payment_page.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/payment/payment_page_model.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/payment_resume.h"
#include "ui/payment/shortcut_actions.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace phone {

OrderPaymentPage::OrderPaymentPage(QWidget* parent) : OrderPaymentPageBase(false, parent)
{
    m_column = ui::vbox({}, {.spacing = 8});
    setLayout(m_column);
    rebuild();
}

void OrderPaymentPage::rebuild()
{
    m_list->setParent(this);
    ui::clearLayout(m_column, {.keep = {m_list}});
    auto* body = new QWidget;
    auto* paid = new QWidget;
    paid->setObjectName(u"alreadyPaidBox"_s);
    paid->setLayout(
        ui::vbox({ui::label(formatCents(m_model->alreadyPaid()), ui::TextRole::Title,
                            {.objectName = u"alreadyPaidAmount"_s,
                             .alignment = Qt::AlignCenter,
                             .pixelSize = 22,
                             .weight = QFont::Bold}),
                  ui::label(i18n(u"order.already_paid"_s), ui::TextRole::Muted, {.alignment = Qt::AlignCenter})}));
    // The card tile follows the page's own rules: the right to add a payment, not a cart on hold.
    QWidget* card = nullptr;
    if (m_model->leftToPay() > 0 && m_model->canAddPayment())
        card = createOrderShortcutCreditCard(m_model->leftToPay(), [] {});
    QPushButton* add = nullptr;
    if (m_model->canAddPayment()) {
        add = new QPushButton(app_icons::glyph(icons::plus) + u"\n"_s + i18n(u"payment.new_payment"_s));
        add->setObjectName(u"newPaymentButton"_s);
        add->setMinimumHeight(64);
        ui::setRole(add, "accent");
        connect(add, &QPushButton::clicked, this, [] { fireAndForget(processPaymentChoice(), "payment choice"); });
    }
    QWidget* bottom = new QWidget;
    bottom->setLayout(ui::hbox({{makeLeftToPayButton(true), 1}, {add, 1}}, {.spacing = 8}));
    body->setLayout(ui::vbox({makeCard(), {m_list, 1}, paid, card, makeCouponWarning(), bottom},
                             {.margins = {8, 0, 8, 8}, .spacing = 8}));
    m_column->addWidget(makeBar());
    m_column->addWidget(body, 1);
    m_list->show();
}

} // namespace phone
