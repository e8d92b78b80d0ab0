#include "ui/payment/order_payment_page.h"

#include "core/i18n.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/payment/payment_page_model.h"
#include "ui/common/app_icons.h"
#include "ui/common/bind.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/order/line_action.h"
#include "ui/payment/payment_openers.h"
#include "ui/payment/payment_resume.h"

#include <QBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace large {

namespace {
char32_t actionGlyph(const QString& action)
{
    if (action == payment_actions::remove)
        return line_glyphs::trash;
    if (action == payment_actions::cardprint)
        return icons::fingerprint;
    if (action == payment_actions::refund)
        return icons::undo;
    return icons::receipt;
}
} // namespace

OrderPaymentPage::OrderPaymentPage(QWidget* parent) : OrderPaymentPageBase(true, parent)
{
    m_row = ui::vbox({});
    setLayout(m_row);
    rebuild();
}

void OrderPaymentPage::rebuild()
{
    const Frame frame{.onHold = m_model->publicOnHold(), .canAdd = hasPermission(u"pos"_s, u"addPayment"_s)};
    if (m_frame != frame)
        buildFrame(frame);
    refreshBar();
    refreshCard();
    refreshCouponWarning();
    refreshAmounts();
    refreshActionColumn();
}

void OrderPaymentPage::buildFrame(const Frame& frame)
{
    m_frame = frame;
    // The list and the helper panel outlive a frame: out of it before its widgets go.
    m_list->setParent(this);
    if (m_helper)
        m_helper->setParent(this);
    ui::clearLayout(m_row, {.keep = {m_list, m_helper}});
    forgetParts();
    m_actionsShown.reset();
    m_actionSlot = nullptr;

    // Made from the outside in, each container in the page before anything is made in it: under the
    // app's style sheet a widget moved into another is styled again with all it holds.
    m_barSlot = ui::vbox({});
    m_row->addLayout(m_barSlot);
    auto* regions = new QWidget(this);
    m_row->addWidget(regions, 1);
    auto* row = ui::hbox({}, {.margins = {10, 10, 10, 10}, .spacing = 10});
    regions->setLayout(row);

    auto* page = new QWidget(regions);
    page->setObjectName(u"paymentPageColumn"_s);
    row->addWidget(page, frame.onHold ? 4 : 6);
    m_cardSlot = ui::vbox({});
    m_couponSlot = ui::vbox({});
    m_amountsSlot = ui::hbox({}, {.spacing = 10});
    auto* column = ui::vbox({}, {.spacing = 8});
    page->setLayout(column);
    column->addLayout(m_cardSlot);
    column->addWidget(m_list, 1);
    column->addLayout(m_couponSlot);
    auto* bottom = new QWidget(page);
    bottom->setLayout(m_amountsSlot);
    column->addWidget(bottom);

    if (frame.onHold) {
        if (m_helper)
            m_helper->hide();
        auto* notice = new QWidget(regions);
        notice->setObjectName(u"publicOnHoldNotice"_s);
        row->addWidget(notice, 8);
        auto* icon = ui::label(app_icons::glyph(line_glyphs::lock), ui::TextRole::Title,
                               {.alignment = Qt::AlignCenter, .parent = notice});
        icon->setFont(theme::iconFont(128));
        ui::setTextColor(icon, theme::kErrorRed);
        notice->setLayout(ui::vbox({ui::stretch(), icon,
                                    ui::label(i18n(u"order.public_on_hold"_s), ui::TextRole::Title,
                                              {.alignment = Qt::AlignCenter, .pixelSize = 32, .parent = notice}),
                                    ui::stretch()}));
    } else {
        auto* actions = new QWidget(regions);
        actions->setObjectName(u"paymentActionColumn"_s);
        m_actionSlot = ui::vbox({}, {.spacing = 8});
        actions->setLayout(m_actionSlot);
        row->addWidget(actions, 1);
        if (frame.canAdd) {
            if (!m_helper)
                m_helper = createCalculationHelper(regions);
            m_helper->show();
            row->addWidget(m_helper, 12);
        } else {
            row->addStretch(12);
        }
    }
    m_list->show();
}

void OrderPaymentPage::refreshAmounts()
{
    const AmountFacts amounts{.paid = m_model->alreadyPaid(), .left = m_model->leftToPay()};
    if (m_amountsShown == amounts)
        return;
    m_amountsShown = amounts;
    ui::clearLayout(m_amountsSlot);
    QWidget* holder = m_amountsSlot->parentWidget();
    ui::addItems(m_amountsSlot, {{makeAlreadyPaidButton(holder), 1}, {makeLeftToPayButton(false, holder), 1}});
}

void OrderPaymentPage::refreshActionColumn()
{
    // A page on hold has no column.
    if (!m_actionSlot)
        return;
    std::pair<QJsonObject, QStringList> shown{m_model->selectedPayment(), m_model->selectedActions()};
    if (m_actionsShown == shown)
        return;
    m_actionsShown = shown;
    ui::clearLayout(m_actionSlot);
    const QJsonObject selected = shown.first;
    for (const QString& action : shown.second) {
        auto* button = new QPushButton(app_icons::glyph(actionGlyph(action)), m_actionSlot->parentWidget());
        button->setObjectName(u"paymentAction_"_s + action);
        button->setFont(theme::iconFont(22));
        button->setMinimumSize(64, 64);
        ui::setRole(button, "grey700");
        ui::bind(button, m_model, [selected, action](OrderPaymentPageModel* m) {
            fireAndForget(m->paymentAction(selected, action), "payment action");
        });
        m_actionSlot->addWidget(button);
    }
    m_actionSlot->addStretch(1);
}

} // namespace large
