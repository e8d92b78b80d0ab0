#include "ui/order/large/order_page.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/cart/cart.h"
#include "domain/order/order_screen_model.h"
#include "domain/payment/followed_payments.h"
#include "ui/cart/cart_line_actions.h"
#include "ui/cart/cart_view.h"
#include "ui/catalogue/order_catalogue.h"
#include "ui/common/app_icons.h"
#include "ui/common/bind.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/order/layout_wall.h"
#include "ui/order/line_action.h"
#include "ui/order/line_actions_view.h"
#include "ui/order/order_bar.h"
#include "ui/order/order_resume_card.h"
#include "ui/order/order_resume_details.h"
#include "ui/order/order_screen_dialogs.h"
#include "ui/payment/shortcut_actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace large {

namespace {
// The catalogue region; a pick that went through a request (a coupon, a discount) or a wizard that
// reports lines added refreshes the order with a reset, so the left region shows the order it
// changed. The cart's unsent lines stay in the cart box, counted on the cart button that brings them
// back. The add-product wizard reports none: its line shows in the cart its own event brought up.
QWidget* createCatalogue(QPointer<OrderScreenModel> model, QWidget* parent)
{
    QWidget* catalogue = createOrderCatalogue(parent, [model] {
        if (model)
            fireAndForget(model->refetchOrderData(true), "refresh after a catalogue pick");
    });
    catalogue->setObjectName(QStringLiteral("orderCatalogue"));
    return catalogue;
}

// A column whose one child is replaced when it is rebuilt.
QWidget* slotColumn(QBoxLayout*& slot, const char* name, QWidget* parent)
{
    auto* column = new QWidget(parent);
    column->setObjectName(QString::fromLatin1(name));
    slot = ui::vbox({});
    column->setLayout(slot);
    return column;
}

QWidget* loaderBox(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("orderLoader"));
    box->setLayout(ui::vbox({ui::stretch(), {new Loader(38), 0, Qt::AlignCenter}, ui::stretch()}));
    ui::setBox(box, {.background = tw_colors::grey900, .radius = 8});
    return box;
}

// The left-to-pay button's caption and colour for what is left.
struct FootLook
{
    QString caption;
    Argb background;
};
// A rest not known is told as owing: nothing says the order is settled.
FootLook leftToPayLook(std::optional<qint64> left)
{
    return {.caption = i18n(left && *left < 0 ? u"order.too_much_paid"_s : u"order.left_to_pay"_s),
            .background = left && *left <= 0 ? tw_colors::green600 : tw_colors::red400};
}

QWidget* cartLineActionsFor(OrderScreenModel* model)
{
    const QString uuid = model->selectedCartLine().value(u"__uuid"_s).toString();
    QJsonObject line = model->selectedCartLine();
    for (const QJsonValue& held : cartLines())
        if (held.toObject().value(u"__uuid"_s).toString() == uuid)
            line = held.toObject();
    QPointer<OrderScreenModel> target(model);
    auto* column = new CartLineActions(line, {.onRemove =
                                                  [target] {
                                                      if (target)
                                                          target->beforeCartLineRemoved();
                                                  },
                                              .onQuantity = [] {},
                                              .onDecrease = [] {},
                                              .onDuplicate = [] {}});
    // The quantity shown follows the cart.
    QObject::connect(&cartBox(), &Box::changed, column, [column, uuid] {
        for (const QJsonValue& held : cartLines())
            if (held.toObject().value(u"__uuid"_s).toString() == uuid)
                column->setLine(held.toObject());
    });
    return column;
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

QWidget* createOrderShortcuts(OrderScreenModel* model, QWidget* parent)
{
    QPointer<OrderScreenModel> target(model);
    auto run = [target](QCoro::Task<void> (OrderScreenTaps::*action)()) {
        return [target, action] {
            if (target)
                fireAndForget((target->taps().*action)(), "shortcut");
        };
    };
    const bool orderScreen = model->kind() == OrderScreenModel::Kind::Order;
    QWidget* host = createShortcutColumn(
        [target, run, orderScreen]() -> ShortcutActionsOptions {
            ShortcutActionsOptions o;
            o.refresh = [target] {
                if (target)
                    fireAndForget(target->refetchOrderData(false), "refresh after a shortcut");
            };
            o.flows = [target] {
                if (target && target->dialogs.flows)
                    fireAndForget(target->dialogs.flows(), "flows");
            };
            // The new-order screen has no order to pay, prepare or put a loyalty card on.
            if (orderScreen) {
                // A rest not known offers no payment tile: their taps would find the order unreadable.
                if (target)
                    o.leftToPay = target->amountLeft().value_or(0);
                o.preparation = run(&OrderScreenTaps::validatePreparation);
                o.loyalty = run(&OrderScreenTaps::loyaltyCard);
            }
            return o;
        },
        parent);
    // The order screen's column is empty while it shows no order: nothing there has an order to act on.
    if (orderScreen) {
        auto* column = host->findChild<ShortcutActionsList*>();
        auto follow = [column, target] {
            if (target)
                column->setVisible(target->hasOrder());
        };
        follow();
        QObject::connect(model, &OrderScreenModel::orderChanged, column, follow);
    }
    return host;
}

namespace {

// The catalogue and the shortcut column follow the order too (the amount left, a refresh): each is
// behind its own wall, as the left region is, so that their changes stay inside it.
std::pair<QWidget*, QWidget*> walledCatalogueAndShortcuts(OrderScreenModel* model, QWidget* regions)
{
    auto* catalogue = new LayoutWall(regions);
    catalogue->hold(createCatalogue(model, catalogue));
    auto* shortcuts = new LayoutWall(regions);
    shortcuts->hold(createOrderShortcuts(model, shortcuts));
    return {catalogue, shortcuts};
}

} // namespace

// ---------------------------------------------------------------------------------------------------

OrderPage::OrderPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("orderPage"));
    m_model = new OrderScreenModel(OrderScreenModel::Kind::Order, this);
    m_model->dialogs = orderScreenDialogs();
    QPointer<OrderScreenModel> model(m_model);

    // Made from the outside in, each widget in its final parent: under the app's style sheet a widget
    // put into another is styled again with everything it holds.
    QWidget* bar = createOrderBar(this);
    bar->setFixedHeight(70);
    m_regions = new QWidget(this);
    setLayout(ui::vbox({bar, {m_regions, 1}}));

    // Every region belongs to the regions' row, shown or not.
    m_lock = new QWidget(m_regions);
    m_lock->setObjectName(QStringLiteral("lockMessage"));
    m_lock->hide();
    m_actionColumn = slotColumn(m_actionSlot, "actionColumn", m_regions);
    std::tie(m_catalogue, m_shortcuts) = walledCatalogueAndShortcuts(m_model, m_regions);

    // Left region: the order column, or the cart. Its amounts, card and buttons change with every
    // fetch and payment; the wall keeps those changes from laying out the regions beside it again.
    m_leftWall = new LayoutWall(m_regions);
    m_left = new QStackedWidget(m_leftWall);
    m_left->setObjectName(QStringLiteral("leftRegion"));
    m_orderColumn = new QWidget(m_left);
    m_orderColumn->setObjectName(QStringLiteral("orderColumn"));
    auto* cardHost = new QWidget(m_orderColumn);
    m_cardSlot = ui::vbox({});
    cardHost->setLayout(m_cardSlot);
    m_cartButton = new QPushButton(m_orderColumn);
    m_cartButton->setObjectName(QStringLiteral("cartButton"));
    m_cartButton->setMinimumHeight(48);
    ui::bind(m_cartButton, m_model, &OrderScreenModel::toggleCart);
    m_linesOrLoader = new QStackedWidget(m_orderColumn);
    m_details = new OrderResumeDetails({.order = m_model->currentOrder(),
                                        .onLineAction =
                                            [model](QJsonObject line, QString) {
                                                if (model)
                                                    model->tapOrderLine(line);
                                            }},
                                       m_linesOrLoader);
    m_linesOrLoader->addWidget(m_details);
    m_linesOrLoader->addWidget(loaderBox(m_linesOrLoader));
    m_foot = new QWidget(m_orderColumn);
    m_footSlot = ui::vbox({}, {.spacing = 8});
    m_foot->setLayout(m_footSlot);
    m_orderColumn->setLayout(ui::vbox({cardHost, m_cartButton, {m_linesOrLoader, 1}, m_foot}, {.spacing = 8}));
    m_left->addWidget(m_orderColumn);
    m_cart = new Cart({.onLineTap =
                           [model](QJsonObject line) {
                               if (model)
                                   model->tapCartLine(line);
                           },
                       .onBack =
                           [model] {
                               if (model)
                                   model->closeCart();
                           },
                       .assignResource = m_model->dialogs.assignResource},
                      m_left);
    m_left->addWidget(m_cart);
    m_leftWall->hold(m_left);
    buildRegions();

    connect(m_model, &OrderScreenModel::orderChanged, this, &OrderPage::onOrderChanged);
    connect(m_model, &OrderScreenModel::regionsChanged, this, &OrderPage::onRegionsChanged);
    connect(m_model, &OrderScreenModel::selectionChanged, this, &OrderPage::onSelectionChanged);
    connect(&cartBox(), &Box::changed, this, &OrderPage::refreshCartButton);
    connect(&paymentBox(), &Box::changed, this, &OrderPage::refreshFoot);
    refreshCard();
    refreshCartButton();
    refreshFoot();
    onRegionsChanged();
    onSelectionChanged();
}

// The model goes first, while the page is whole: leaving without handing the cart on empties the
// cart, and the page's own slots on the boxes still hear that change. Left to the children's
// deletion, they would run on a page whose destructor has already run.
OrderPage::~OrderPage() { delete m_model; }

void OrderPage::buildRegions()
{
    m_editable = m_model->editable();
    delete m_regions->layout();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(m_leftWall, 6);
    if (m_editable) {
        m_lock->hide();
        row->addWidget(m_actionColumn, 1);
        row->addWidget(m_catalogue, 11);
        row->addWidget(m_shortcuts, 2);
        for (QWidget* w : {m_actionColumn, m_catalogue, m_shortcuts})
            w->show();
    } else {
        for (QWidget* w : {m_actionColumn, m_catalogue, m_shortcuts})
            w->hide();
        delete m_lock->layout();
        const QString text = i18n(m_model->readOnly() ? u"order.locked"_s : u"order.public_on_hold"_s);
        auto* icon = ui::label(app_icons::glyph(line_glyphs::lock), ui::TextRole::Title,
                               {.objectName = QStringLiteral("lockIcon"), .alignment = Qt::AlignCenter});
        icon->setFont(theme::iconFont(128));
        ui::setTextColor(icon, app_colors::primary);
        const auto children = m_lock->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        qDeleteAll(children);
        m_lock->setLayout(ui::vbox(
            {ui::stretch(), icon,
             ui::label(text, ui::TextRole::Title,
                       {.objectName = QStringLiteral("lockText"), .alignment = Qt::AlignCenter, .pixelSize = 32}),
             ui::stretch()}));
        m_lock->show();
        row->addWidget(m_lock, 12);
    }
    m_regions->setLayout(row);
}

void OrderPage::onOrderChanged()
{
    if (m_model->editable() != m_editable || !m_editable)
        buildRegions();
    m_details->setOrder(m_model->currentOrder());
    refreshCard();
    refreshFoot();
}

void OrderPage::onRegionsChanged()
{
    m_left->setCurrentWidget(m_model->cartIsDisplayed() ? static_cast<QWidget*>(m_cart) : m_orderColumn);
    m_linesOrLoader->setCurrentIndex(m_model->actionInProgress() ? 1 : 0);
}

void OrderPage::onSelectionChanged()
{
    m_cart->setSelectedLine(m_model->selectedCartLine());
    m_details->setSelectedLine(m_model->selectedOrderLine());
    refreshActionColumn();
}

void OrderPage::refreshActionColumn()
{
    QWidget* content = nullptr;
    switch (m_model->actionColumn()) {
    case OrderScreenModel::ActionColumn::None:
        break;
    case OrderScreenModel::ActionColumn::OrderLine:
        content = new LineActions(m_model, m_model->currentOrder(), m_model->selectedOrderLine());
        break;
    case OrderScreenModel::ActionColumn::CartLine:
        content = cartLineActionsFor(m_model);
        break;
    }
    ui::replaceIn(m_actionSlot, content, 1);
}

void OrderPage::refreshCartButton()
{
    const qsizetype count = cartLines().size();
    m_cartButton->setVisible(count > 0);
    m_cartButton->setText(u"("_s + QString::number(count) + u")  "_s + i18n(u"cart.display_current_cart"_s) + u"  ›"_s);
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
    placeOrderResumeCard(m_cardSlot,
                         {.order = m_model->currentOrder(),
                          .editable = true,
                          .onCustomerTap = run(&OrderScreenTaps::customerTap),
                          .onResourcesTap = run(&OrderScreenTaps::resourcesTap),
                          .onSeatsTap = run(&OrderScreenTaps::seatsTap),
                          .onLinkedOrdersTap = run(&OrderScreenTaps::linkedOrdersTap)},
                         1);
}

void OrderPage::refreshFoot()
{
    // The payment box changes several times per payment and the order on every fetch; most of those
    // writes leave the amounts and the buttons as they are.
    const FootFacts facts{.hasOrder = m_model->hasOrder(),
                          .notPrinted = m_model->notPrinted(),
                          .coupons = m_model->orderCoupons().size(),
                          .paid = m_model->alreadyPaidShown(),
                          .left = m_model->amountLeft(),
                          .toCheck = m_model->hasOrder() ? paymentsToCheckWord() : QString()};
    if (m_footShown == facts)
        return;
    // A payment or a fetch that changes only the amounts: the two buttons standing show the new ones.
    const bool sameButtons = m_footShown && m_footShown->hasOrder == facts.hasOrder
                             && m_footShown->notPrinted == facts.notPrinted && m_footShown->coupons == facts.coupons
                             && m_footShown->toCheck == facts.toCheck;
    m_footShown = facts;
    if (sameButtons && m_alreadyPaidButton && m_leftToPayButton) {
        m_alreadyPaidButton->setLook(facts.paid, i18n(u"order.already_paid"_s), tw_colors::grey600,
                                     app_colors::whiteOpacity50);
        const FootLook left = leftToPayLook(facts.left);
        m_leftToPayButton->setLook(facts.left, left.caption, left.background, app_colors::white);
        return;
    }
    m_alreadyPaidButton = nullptr;
    m_leftToPayButton = nullptr;
    ui::replaceIn(m_footSlot, nullptr);
    m_foot->setVisible(m_model->hasOrder());
    if (!m_model->hasOrder())
        return;
    QPointer<OrderScreenModel> model(m_model);
    if (!m_model->notPrinted() && !m_model->orderCoupons().isEmpty()) {
        auto* coupons = new QPushButton(i18nPlural(u"order.warning_already_coupon"_s, m_model->orderCoupons().size()));
        coupons->setObjectName(QStringLiteral("couponWarning"));
        coupons->setMinimumHeight(48);
        ui::bind(coupons, m_model, [](OrderScreenModel* m) {
            if (m->dialogs.generateCoupon)
                fireAndForget(m->dialogs.generateCoupon(), "credit coupon");
        });
        m_footSlot->addWidget(coupons);
    }
    if (!facts.toCheck.isEmpty())
        m_footSlot->addWidget(toCheckWord(facts.toCheck));
    auto* row = new QWidget;
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    if (m_model->notPrinted()) {
        auto* send = new QPushButton(i18n(u"order.send_in_preparation"_s));
        send->setObjectName(QStringLiteral("sendInPreparation"));
        send->setMinimumHeight(56);
        ui::setRole(send, "danger");
        ui::bind(send, m_model, [](OrderScreenModel* m) {
            if (m->dialogs.printToDevice)
                fireAndForget(m->dialogs.printToDevice(m->currentOrder()), "print to devices");
        });
        buttons->addWidget(send);
    } else {
        auto* already = new OrderResumeBottomButton(facts.paid, i18n(u"order.already_paid"_s), tw_colors::grey600,
                                                    app_colors::whiteOpacity50, {});
        already->setObjectName(QStringLiteral("alreadyPaidButton"));
        const FootLook look = leftToPayLook(facts.left);
        auto* leftButton =
            new OrderResumeBottomButton(facts.left, look.caption, look.background, app_colors::white, [model] {
                if (model)
                    fireAndForget(model->taps().leftToPayTap(), "left to pay");
            });
        leftButton->setObjectName(QStringLiteral("leftToPayButton"));
        buttons->addWidget(already);
        buttons->addWidget(leftButton);
        m_alreadyPaidButton = already;
        m_leftToPayButton = leftButton;
    }
    m_footSlot->addWidget(row);
}

// ---------------------------------------------------------------------------------------------------

CreateOrderPage::CreateOrderPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("createOrderPage"));
    m_model = new OrderScreenModel(OrderScreenModel::Kind::Create, this);
    m_model->dialogs = orderScreenDialogs();
    QPointer<OrderScreenModel> model(m_model);

    // Made from the outside in, each widget in its final parent, and its regions behind layout walls,
    // as the order page is.
    QWidget* bar = createOrderBar(this);
    bar->setFixedHeight(70);
    auto* regions = new QWidget(this);
    setLayout(ui::vbox({bar, {regions, 1}}));

    auto* leftWall = new LayoutWall(regions);
    m_left = new QStackedWidget(leftWall);
    m_left->setObjectName(QStringLiteral("leftRegion"));
    auto* column = new QWidget(m_left);
    column->setObjectName(QStringLiteral("createColumn"));
    auto* card = new OrderResumeCard({.editable = true}, column);
    m_cart = new Cart({.onLineTap =
                           [model](QJsonObject line) {
                               if (model)
                                   model->tapCartLine(line);
                           },
                       .assignResource = m_model->dialogs.assignResource},
                      column);
    column->setLayout(ui::vbox({card, {m_cart, 1}}, {.spacing = 8}));
    m_left->addWidget(column);
    m_left->addWidget(loaderBox(m_left));
    leftWall->hold(m_left);
    m_actionColumn = slotColumn(m_actionSlot, "actionColumn", regions);
    std::tie(m_catalogue, m_shortcuts) = walledCatalogueAndShortcuts(m_model, regions);
    regions->setLayout(ui::hbox({{leftWall, 6}, {m_actionColumn, 1}, {m_catalogue, 11}, {m_shortcuts, 2}},
                                {.margins = {10, 10, 10, 10}, .spacing = 10}));

    connect(m_model, &OrderScreenModel::regionsChanged, this, &CreateOrderPage::onRegionsChanged);
    connect(m_model, &OrderScreenModel::selectionChanged, this, [this] {
        m_cart->setSelectedLine(m_model->selectedCartLine());
        refreshActionColumn();
    });
    onRegionsChanged();
}

// As for the order page: the model goes while the page is whole.
CreateOrderPage::~CreateOrderPage() { delete m_model; }

void CreateOrderPage::onRegionsChanged()
{
    const bool saving = m_model->saveInProgress();
    m_left->setCurrentIndex(saving ? 1 : 0);
    for (QWidget* w : {m_actionColumn, m_catalogue, m_shortcuts})
        w->setVisible(!saving);
}

void CreateOrderPage::refreshActionColumn()
{
    ui::replaceIn(m_actionSlot, m_model->selectedCartLine().isEmpty() ? nullptr : cartLineActionsFor(m_model), 1);
}

} // namespace large
