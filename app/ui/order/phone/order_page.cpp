#include "ui/order/phone/order_page.h"

#include "core/i18n.h"
#include "core/store/box.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/order/order_screen_model.h"
#include "domain/payment/followed_payments.h"
#include "ui/common/bind.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/nav/nav_icon_button.h"
#include "ui/order/line_action.h"
#include "ui/order/order_app_nav.h"
#include "ui/order/order_resume_card.h"
#include "ui/order/order_resume_details.h"
#include "ui/order/order_screen_dialogs.h"
#include "ui/product/bottom_sheet_edit_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace phone {

namespace {

QWidget* orderBar(QWidget* parent)
{
    auto* bar = new phone::OrderAppNav(orderAppNavInputsFromBoxes(false), parent);
    bar->setObjectName(u"orderBar"_s);
    bar->setFixedHeight(70);
    const auto refresh = [bar] { bar->setInputs(orderAppNavInputsFromBoxes(false)); };
    QObject::connect(&orderBox(), &Box::changed, bar, refresh);
    QObject::connect(&paymentBox(), &Box::changed, bar, refresh);
    return bar;
}

// The word for the order's card payments and refunds to check, above its amounts.
QLabel* toCheckWord(const QString& word)
{
    QLabel* label = ui::label(word, ui::TextRole::Body,
                              {.objectName = QStringLiteral("paymentsToCheckWord"), .alignment = Qt::AlignCenter});
    ui::setTextColor(label, toCheckColor());
    return label;
}

} // namespace

OrderPage::OrderPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"phoneOrderPage"_s);
    m_model = new OrderScreenModel(OrderScreenModel::Kind::Phone, this);
    m_model->dialogs = orderScreenDialogs();
    // On a phone a line is edited in the sheet that sends each change at once.
    m_model->dialogs.editLine = [](QJsonObject line, bool) -> QCoro::Task<bool> {
        return BuildBottomSheetContentEditLine::present(std::move(line));
    };
    m_model->dialogs.discount = [](QString title) { return openDiscountDialog(std::move(title)); };
    QPointer<OrderScreenModel> model(m_model);

    QWidget* bar = orderBar(this);

    auto* cardHost = new QWidget;
    m_cardSlot = ui::vbox({});
    cardHost->setLayout(m_cardSlot);

    m_details = new OrderResumeDetails(
        {.order = m_model->currentOrder(), .editable = true, .onLineAction = [model](QJsonObject line, QString action) {
             if (model && !action.isEmpty())
                 fireAndForget(model->lineActions().swipeLineAction(line, action), "line action");
         }});
    m_details->setObjectName(u"orderLines"_s);

    m_addProduct =
        new QPushButton(navGlyphIcon(line_glyphs::plus, app_colors::white, 20), i18n(u"order.add_product"_s));
    m_addProduct->setObjectName(u"addProductButton"_s);
    m_addProduct->setFixedHeight(75);
    m_addProduct->setIconSize({20, 20});
    ui::setRole(m_addProduct, "grey700");
    ui::bind(m_addProduct, m_model, &OrderScreenModel::openAddLines);

    m_foot = new QWidget;
    m_foot->setObjectName(u"orderFoot"_s);
    m_footSlot = ui::vbox({}, {.spacing = 10});
    m_foot->setLayout(m_footSlot);

    auto* column = new QWidget;
    column->setLayout(
        ui::vbox({cardHost, {m_details, 1}, m_addProduct, m_foot}, {.margins = {10, 10, 10, 10}, .spacing = 10}));
    setLayout(ui::vbox({bar, {column, 1}}));

    connect(m_model, &OrderScreenModel::orderChanged, this, &OrderPage::onOrderChanged);
    connect(&paymentBox(), &Box::changed, this, &OrderPage::refreshFoot);
    refreshCard();
    refreshFoot();
}

// The model goes first, while the page is whole: leaving without handing the cart on empties the
// cart, and the page's own slots on the boxes still hear that change. Left to the children's
// deletion, they would run on a page whose destructor has already run.
OrderPage::~OrderPage() { delete m_model; }

void OrderPage::onOrderChanged()
{
    m_details->setOrder(m_model->currentOrder());
    refreshCard();
    refreshFoot();
}

void OrderPage::refreshCard()
{
    QPointer<OrderScreenModel> model(m_model);
    auto run = [model](QCoro::Task<void> (OrderScreenTaps::*action)()) {
        return [model, action] {
            if (model)
                fireAndForget((model->taps().*action)(), "order card action");
        };
    };
    // Every fetch changes the order; the card is made again only when what it shows changed.
    placeOrderResumeCard(m_cardSlot, {.order = m_model->currentOrder(),
                                      .editable = true,
                                      .onCustomerTap = run(&OrderScreenTaps::customerTap),
                                      .onResourcesTap = run(&OrderScreenTaps::resourcesTap),
                                      .onSeatsTap = run(&OrderScreenTaps::seatsTap),
                                      .onLinkedOrdersTap = run(&OrderScreenTaps::linkedOrdersTap)});
}

void OrderPage::refreshFoot()
{
    ui::replaceIn(m_footSlot, nullptr);
    m_foot->setVisible(m_model->hasOrder());
    if (!m_model->hasOrder())
        return;
    QPointer<OrderScreenModel> model(m_model);
    if (m_model->notPrinted()) {
        auto* send = new QPushButton(i18n(u"order.send_in_preparation"_s));
        send->setObjectName(u"sendInPreparation"_s);
        send->setMinimumHeight(56);
        ui::setRole(send, "danger");
        ui::bind(send, m_model, [](OrderScreenModel* m) {
            if (m->dialogs.printToDevice)
                fireAndForget(m->dialogs.printToDevice(m->currentOrder()), "print to devices");
        });
        m_footSlot->addWidget(send);
        return;
    }
    // The row wraps on a narrow screen: the coupon warning above the two amounts.
    if (!m_model->orderCoupons().isEmpty()) {
        auto* coupons = new QPushButton(i18nPlural(u"order.warning_already_coupon"_s, m_model->orderCoupons().size()));
        coupons->setObjectName(u"couponWarning"_s);
        coupons->setMinimumHeight(48);
        ui::setRole(coupons, "grey600");
        ui::bind(coupons, m_model, [](OrderScreenModel* m) {
            if (m->dialogs.generateCoupon)
                fireAndForget(m->dialogs.generateCoupon(), "credit coupon");
        });
        m_footSlot->addWidget(coupons);
    }
    if (const QString word = paymentsToCheckWord(); !word.isEmpty())
        m_footSlot->addWidget(toCheckWord(word));
    // A rest not known reads as a dash on the owing colour: nothing says the order is settled.
    const std::optional<qint64> left = m_model->amountLeft();
    auto* already = new OrderResumeBottomButton(m_model->alreadyPaidShown(), i18n(u"order.already_paid"_s),
                                                tw_colors::grey600, app_colors::whiteOpacity50, {});
    already->setObjectName(u"alreadyPaidButton"_s);
    auto* leftButton = new OrderResumeBottomButton(
        left, i18n(left && *left < 0 ? u"order.too_much_paid"_s : u"order.left_to_pay"_s),
        left && *left <= 0 ? tw_colors::green600 : tw_colors::red400, app_colors::white, [model] {
            if (model)
                fireAndForget(model->taps().leftToPayTap(), "left to pay");
        });
    leftButton->setObjectName(u"leftToPayButton"_s);
    auto* row = new QWidget;
    row->setLayout(ui::hbox({{already, 1}, {leftButton, 1}}, {.spacing = 10}));
    m_footSlot->addWidget(row);
}

} // namespace phone
