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

QWidget* OrderPaymentPage::actionColumn()
{
    auto* column = new QWidget;
    column->setObjectName(u"paymentActionColumn"_s);
    auto* box = ui::vbox({}, {.spacing = 8});
    const QJsonObject selected = m_model->selectedPayment();
    for (const QString& action : m_model->selectedActions()) {
        auto* button = new QPushButton(app_icons::glyph(actionGlyph(action)));
        button->setObjectName(u"paymentAction_"_s + action);
        button->setFont(theme::iconFont(22));
        button->setMinimumSize(64, 64);
        ui::setRole(button, "grey700");
        ui::bind(button, m_model, [selected, action](OrderPaymentPageModel* m) {
            fireAndForget(m->paymentAction(selected, action), "payment action");
        });
        box->addWidget(button);
    }
    box->addStretch(1);
    column->setLayout(box);
    return column;
}

void OrderPaymentPage::rebuild()
{
    m_list->setParent(this);
    if (m_helper)
        m_helper->setParent(this);
    ui::clearLayout(m_row, {.keep = {m_list, m_helper}});
    const bool onHold = m_model->publicOnHold();
    const bool canAdd = hasPermission(u"pos"_s, u"addPayment"_s);

    auto* page = new QWidget;
    page->setObjectName(u"paymentPageColumn"_s);
    auto* bottom = new QWidget;
    bottom->setLayout(ui::hbox({{makeAlreadyPaidButton(), 1}, {makeLeftToPayButton(false), 1}}, {.spacing = 10}));
    page->setLayout(ui::vbox({makeCard(), {m_list, 1}, makeCouponWarning(), bottom}, {.spacing = 8}));

    auto* regions = new QWidget;
    auto* row = ui::hbox({{page, onHold ? 4 : 6}}, {.margins = {10, 10, 10, 10}, .spacing = 10});
    if (onHold) {
        if (m_helper)
            m_helper->hide();
        auto* icon =
            ui::label(app_icons::glyph(line_glyphs::lock), ui::TextRole::Title, {.alignment = Qt::AlignCenter});
        icon->setFont(theme::iconFont(128));
        ui::setTextColor(icon, theme::kErrorRed);
        auto* notice = new QWidget;
        notice->setObjectName(u"publicOnHoldNotice"_s);
        notice->setLayout(ui::vbox({ui::stretch(), icon,
                                    ui::label(i18n(u"order.public_on_hold"_s), ui::TextRole::Title,
                                              {.alignment = Qt::AlignCenter, .pixelSize = 32}),
                                    ui::stretch()}));
        row->addWidget(notice, 8);
    } else {
        row->addWidget(actionColumn(), 1);
        if (canAdd) {
            if (!m_helper)
                m_helper = createCalculationHelper(this);
            m_helper->show();
            row->addWidget(m_helper, 12);
        } else {
            row->addStretch(12);
        }
    }
    regions->setLayout(row);
    m_row->addWidget(makeBar());
    m_row->addWidget(regions, 1);
    m_list->show();
}

} // namespace large
