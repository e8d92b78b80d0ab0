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

    // The frame: its parts are filled in by rebuild() and kept while what they show stays. Made from
    // the outside in, each container in the page before anything is made in it: under the app's style
    // sheet a widget moved into another is styled again with all it holds.
    m_barSlot = ui::vbox({});
    m_column->addLayout(m_barSlot);
    auto* body = new QWidget(this);
    m_column->addWidget(body, 1);
    auto* bodyColumn = ui::vbox({}, {.margins = {8, 0, 8, 8}, .spacing = 8});
    body->setLayout(bodyColumn);
    m_cardSlot = ui::vbox({});
    m_couponSlot = ui::vbox({});
    m_tileSlot = ui::vbox({});
    m_amountsSlot = ui::hbox({}, {.spacing = 8});
    bodyColumn->addLayout(m_cardSlot);
    bodyColumn->addWidget(m_list, 1);
    auto* paid = new QWidget(body);
    paid->setObjectName(u"alreadyPaidBox"_s);
    m_paid = ui::label(QString(), ui::TextRole::Title,
                       {.objectName = u"alreadyPaidAmount"_s,
                        .alignment = Qt::AlignCenter,
                        .pixelSize = 22,
                        .weight = QFont::Bold,
                        .parent = paid});
    paid->setLayout(ui::vbox({m_paid, ui::label(i18n(u"order.already_paid"_s), ui::TextRole::Muted,
                                                {.alignment = Qt::AlignCenter, .parent = paid})}));
    bodyColumn->addWidget(paid);
    bodyColumn->addLayout(m_tileSlot);
    bodyColumn->addLayout(m_couponSlot);
    auto* bottom = new QWidget(body);
    bottom->setLayout(m_amountsSlot);
    bodyColumn->addWidget(bottom);
    rebuild();
}

void OrderPaymentPage::rebuild()
{
    refreshBar();
    refreshCard();
    m_paid->setText(formatCentsOrDash(m_model->alreadyPaid()));
    refreshAmounts();
    refreshCouponWarning();
}

void OrderPaymentPage::refreshAmounts()
{
    const AmountFacts amounts{.left = m_model->leftToPay(), .canAdd = m_model->canAddPayment()};
    if (m_amountsShown == amounts)
        return;
    m_amountsShown = amounts;
    // The card tile follows the page's own rules: the right to add a payment, not a cart on hold. A rest
    // not known offers no charge of it.
    QWidget* card = nullptr;
    if (amounts.left && *amounts.left > 0 && amounts.canAdd)
        card = createOrderShortcutCreditCard([] {});
    ui::replaceIn(m_tileSlot, card);
    QPushButton* add = nullptr;
    if (amounts.canAdd) {
        add = new QPushButton(app_icons::glyph(icons::plus) + u"\n"_s + i18n(u"payment.new_payment"_s),
                              m_amountsSlot->parentWidget());
        add->setObjectName(u"newPaymentButton"_s);
        add->setMinimumHeight(64);
        ui::setRole(add, "accent");
        connect(add, &QPushButton::clicked, this, [] { fireAndForget(processPaymentChoice(), "payment choice"); });
    }
    ui::clearLayout(m_amountsSlot);
    ui::addItems(m_amountsSlot, {{makeLeftToPayButton(true, m_amountsSlot->parentWidget()), 1}, {add, 1}});
}

} // namespace phone
