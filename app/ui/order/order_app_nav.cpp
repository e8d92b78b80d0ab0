#include "ui/order/order_app_nav.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/kiosk_link.h"
#include "domain/lookups.h"
#include "domain/order/order_record.h"
#include "domain/orders/order_app_nav_actions.h"
#include "domain/settings.h"
#include "ui/common/badge.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/documents/dialog_print_proof.h"
#include "ui/nav/avatar_button.h"
#include "ui/nav/nav_buttons.h"
#include "ui/nav/nav_glyphs.h"
#include "ui/nav/nav_icon_button.h"
#include "ui/nav/scan_from_bar.h"
#include "ui/order/confirm_dialogs.h"
#include "ui/order/order_app_nav_dialogs.h"
#include "ui/order_dialogs/dialog_order_comment.h"
#include "ui/payment/dialog_refund.h"
#include "ui/sending/link_dialogs.h"
#include "ui/sending/notify_dialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

using namespace Qt::StringLiterals;
constexpr int kMenuOffset = 65;

QJsonObject boxOrder()
{
    const QJsonValue order = orderBox().get(u"order"_s);
    return order.isObject() ? order.toObject() : QJsonObject();
}

char32_t entryGlyph(const QString& value)
{
    static const QHash<QString, char32_t> glyphs{
        {u"comment"_s, icons::comment},           {u"coupon_refund"_s, icons::undo},
        {u"barcode_scan"_s, nav_glyphs::scan},    {u"qrcode"_s, icons::qrcode},
        {u"qrcode_kiosk"_s, icons::qrcode},       {u"cast_order"_s, icons::tv},
        {u"send_to_device"_s, icons::paperPlane}, {u"ticket"_s, icons::receipt},
        {u"proof"_s, icons::fileLines},           {u"paymentLink"_s, icons::link},
        {u"cart"_s, icons::cartShopping},         {u"notify"_s, icons::bell},
        {u"removeOrder"_s, icons::trashCan},
    };
    return glyphs.value(value, icons::circle);
}

QPushButton* barButton(const QString& text, const QString& objectName, Argb background, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    ui::setButtonColors(button, background, app_colors::white);
    button->setProperty("backgroundArgb", QVariant::fromValue(background));
    button->setMinimumHeight(44);
    return button;
}

void openDialogTask(QCoro::Task<void>&& dialog, const char* what) { fireAndForget(std::move(dialog), what); }

} // namespace

OrderAppNavInputs orderAppNavInputsFromBoxes(bool large, const QString& pageName)
{
    OrderAppNavInputs inputs;
    inputs.pageName = pageName;
    const QJsonValue orderValue = orderBox().get(u"order"_s);
    const QJsonObject order = orderValue.toObject();
    inputs.hasOrder = orderValue.isObject();
    inputs.amountLeftToPay = Order::currentLeftToPay();
    inputs.isPublicCart = isWaitingPublicCart(order);
    const qint64 alreadyPaid = Order::currentAlreadyPaid();
    inputs.canRemoveOrder = inputs.hasOrder && orderIsRemovable(order, alreadyPaid)
                            && hasPermission(u"pos"_s, u"editOrder"_s) && !(large && inputs.isPublicCart);
    return inputs;
}

OrderAppNavBase::OrderAppNavBase(bool large, OrderAppNavInputs inputs, QWidget* parent)
    : AppNavBar(parent), m_large(large), m_inputs(std::move(inputs))
{
    setObjectName(u"orderAppNav"_s);
    readBoxes();
    if (m_large) {
        // The invoice dialog closing may have changed the invoices: the count is read again.
        eventBus().subscribe<DialogOrderInvoiceClose>(this, [this](const DialogOrderInvoiceClose&) { rebuild(); });
    }
    new QHBoxLayout(this);
    rebuild();
}

void OrderAppNavBase::setInputs(const OrderAppNavInputs& inputs)
{
    m_inputs = inputs;
    // The screens hand fresh inputs on every change of the order and payment boxes, most of which
    // change nothing the bar shows.
    if (shownNow() == m_shown || recolourReceipt())
        return;
    rebuild();
}

bool OrderAppNavBase::recolourReceipt()
{
    // The lines first owed, or the order paid off: only the receipt button's colour follows.
    Shown now = shownNow();
    if (!m_receiptButton || now.owed == m_shown.owed)
        return false;
    Shown recoloured = m_shown;
    recoloured.owed = now.owed;
    if (!(recoloured == now))
        return false;
    m_shown = now;
    const Argb color = receiptColor();
    ui::setButtonColors(m_receiptButton, color, app_colors::white);
    m_receiptButton->setProperty("backgroundArgb", QVariant::fromValue(color));
    return true;
}

Argb OrderAppNavBase::receiptColor() const
{
    return m_inputs.amountLeftToPay > 0 ? app_colors::primary : tw_colors::green600;
}

void OrderAppNavBase::readBoxes()
{
    m_order = boxOrder();
    const QJsonValue terminals = devicesBox().get(u"list"_s);
    m_terminalsPresent = terminals.isArray();
    m_terminals = terminals.toArray();
    m_hasComment = orderHasComment(m_order, m_large ? Layout::Large : Layout::Phone);
}

void OrderAppNavBase::refresh(const OrderAppNavInputs& inputs)
{
    const bool hadComment = m_hasComment;
    readBoxes();
    m_inputs = inputs;
    // The comment mark is drawn from what was read.
    if (m_hasComment == hadComment && (shownNow() == m_shown || recolourReceipt()))
        return;
    rebuild();
}

OrderAppNavBase::Shown OrderAppNavBase::shownNow() const
{
    return {.pageName = m_inputs.pageName,
            .owed = m_inputs.amountLeftToPay > 0,
            .isPublicCart = m_inputs.isPublicCart,
            .hasOrder = m_inputs.hasOrder,
            .route = uiServices().currentRoute(),
            .invoices = m_large && m_inputs.hasOrder ? orderBox().get(u"invoices"_s).toArray().size() : 0,
            .live = m_large && settings::liveEnabled(),
            .addOrder = m_large && hasPermission(u"pos"_s, u"addOrder"_s)};
}

void OrderAppNavBase::clearBar()
{
    // Out of the bar at once; deleted later, as its own click may be what rebuilds the bar.
    ui::clearLayout(layout());
    m_menuButton = nullptr;
    m_receiptButton = nullptr;
}

QWidget* OrderAppNavBase::receiptOrSingleButton()
{
    if (m_inputs.pageName == u"order") {
        auto* receipt = barButton(i18n(u"order.receipt"_s), u"receiptButton"_s, receiptColor(), this);
        m_receiptButton = receipt;
        connect(receipt, &QPushButton::clicked, this, [] { uiServices().navigate(routes::orderPayments); });
        return receipt;
    }
    if (m_inputs.pageName == u"order-payments") {
        auto* single = barButton(i18n(u"order.single"_s), u"singleButton"_s, app_colors::primary, this);
        connect(single, &QPushButton::clicked, this, [] {
            fireAndForget(
                []() -> QCoro::Task<void> {
                    co_await reloadProductsStock();
                    uiServices().navigate(routes::order);
                }(),
                "back to the order");
        });
        return single;
    }
    return nullptr;
}

void OrderAppNavBase::rebuild()
{
    m_shown = shownNow();
    clearBar();
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(8);
    row->addWidget(new AvatarButton(this), 0, Qt::AlignVCenter);
    row->addWidget(new HomeButton(this));
    if (m_large) {
        if (settings::liveEnabled())
            row->addWidget(new LiveButton(this));
        row->addWidget(new PlanningButton(this));
    }
    row->addWidget(new OrdersButton(this));
    if (m_large && hasPermission(u"pos"_s, u"addOrder"_s))
        row->addWidget(new AddOrderButton(this));
    row->addStretch(1);
    if (!m_inputs.hasOrder)
        return;

    if (m_large) {
        // The invoices are read again at every rebuild.
        const int invoices = int(orderBox().get(u"invoices"_s).toArray().size());
        if (!m_inputs.isPublicCart) {
            auto* comment = new NavIconButton(icons::comment, u"commentButton"_s, i18n(u"general.comment"_s), this);
            if (m_hasComment) {
                comment->setIconColor(app_colors::primary);
                comment->badge()->set(u"!"_s, app_colors::primary);
            }
            connect(comment, &QAbstractButton::clicked, this,
                    [] { openDialogTask(OrderDialogCommentController::render(boxOrder()), "comments"); });
            auto* invoiceButton = barButton(i18n(u"invoice.plural"_s), u"invoicesButton"_s, tw_colors::grey700, this);
            if (invoices > 0)
                (new Badge(invoiceButton))->set(QString::number(invoices), app_colors::primary);
            connect(invoiceButton, &QPushButton::clicked, this, &OrderAppNavBase::runInvoiceAction);
            auto* ticket = barButton(i18n(u"order.ticket"_s), u"ticketButton"_s, tw_colors::grey700, this);
            connect(ticket, &QPushButton::clicked, this, [] { fireAndForget(printOrderTicket(), "order ticket"); });
            auto* proof = barButton(i18n(u"order.proof"_s), u"proofButton"_s, tw_colors::grey700, this);
            connect(proof, &QPushButton::clicked, this,
                    [] { openDialogTask(OrderDialogPrintProofController::render(), "order proof"); });
            row->addWidget(comment);
            row->addWidget(invoiceButton);
            row->addWidget(ticket);
            row->addWidget(proof);
        }
    }
    if (QWidget* pageButton = receiptOrSingleButton())
        row->addWidget(pageButton);
    // A public cart waiting for its customer has no menu on phones.
    if (m_large || !m_inputs.isPublicCart) {
        m_menuButton = new NavIconButton(nav_glyphs::menu, u"orderMenuButton"_s, i18n(u"nav.menu"_s), this);
        connect(m_menuButton, &QAbstractButton::clicked, this, &OrderAppNavBase::openMenu);
        row->addWidget(m_menuButton);
    }
}

QList<OrderAppNavMenuEntry> OrderAppNavBase::menuEntries() const
{
    OrderAppNavMenuContext context;
    context.isPublicCart = m_inputs.isPublicCart;
    context.canRemoveOrder = m_inputs.canRemoveOrder;
    context.orderHasComment = m_hasComment;
    context.hasTerminals = m_terminalsPresent && !m_terminals.isEmpty();
    context.automaticCast = settings::orderAutomaticCast();
    context.castShowsSummary = customerDisplayShowsOrder();
    return m_large ? largeOrderAppNavMenu(context) : phoneOrderAppNavMenu(context);
}

void OrderAppNavBase::openMenu()
{
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"orderAppNavMenu"_s);
    m_menu->setAttribute(Qt::WA_DeleteOnClose, false);
    bool lastWasDivider = true;
    for (const OrderAppNavMenuEntry& entry : menuEntries()) {
        if (entry.isDivider()) {
            // Groups left empty by the conditions give no double line.
            if (!lastWasDivider)
                m_menu->addSeparator();
            lastWasDivider = true;
            continue;
        }
        const Argb color = entry.highlighted ? app_colors::primary : app_colors::white;
        QAction* action = m_menu->addAction(navGlyphIcon(entryGlyph(entry.value), color), i18n(entry.labelKey));
        action->setData(entry.value);
        action->setObjectName(u"menu_"_s + entry.value);
        action->setProperty("highlighted", entry.highlighted);
        lastWasDivider = false;
    }
    if (!m_menu->actions().isEmpty() && m_menu->actions().constLast()->isSeparator())
        m_menu->removeAction(m_menu->actions().constLast());
    connect(m_menu, &QMenu::triggered, this, [this](QAction* action) { choose(action->data().toString()); });
    const QSize size = m_menu->sizeHint();
    QWidget* anchor = m_menuButton ? static_cast<QWidget*>(m_menuButton) : this;
    m_menu->popup(anchor->mapToGlobal(QPoint(anchor->width() - size.width(), kMenuOffset)));
    if (!m_menu->actions().isEmpty())
        m_menu->setActiveAction(m_menu->actions().first());
}

void OrderAppNavBase::choose(const QString& value)
{
    const QJsonObject boxed = boxOrder();
    if (value == u"comment") {
        openDialogTask(OrderDialogCommentController::render(boxed), "comments");
    } else if (value == u"coupon_refund") {
        openDialogTask(OrderRefundDialogController::render(nullptr), "refund");
    } else if (value == u"barcode_scan") {
        fireAndForget(scanFromBar(), "scan from the order bar");
    } else if (value == u"qrcode") {
        openDialogTask(openQrcodeDialog(u"order:"_s + jsonToText(boxed.value(u"_id"_s)), 200, m_large),
                       "order QR code");
    } else if (value == u"qrcode_kiosk") {
        openDialogTask(openQrcodeDialog(orderKioskLink(m_order), 200, true), "kiosk QR code");
    } else if (value == u"cast_order") {
        fireAndForget(toggleOrderOnCustomerDisplay(), "order on the customer display");
    } else if (value == u"send_to_device") {
        openDialogTask(openSendToDeviceDialog(m_terminals, boxed), "send to a till");
    } else if (value == u"ticket") {
        fireAndForget(printOrderTicket(), "order ticket");
    } else if (value == u"proof") {
        openDialogTask(OrderDialogPrintProofController::render(), "order proof");
    } else if (value == u"paymentLink") {
        openDialogTask(DialogSendPayment::present(), "payment link");
    } else if (value == u"cart") {
        openDialogTask(DialogSendCart::present(), "send the cart");
    } else if (value == u"notify") {
        openDialogTask(DialogNotify::present(), "notify");
    } else if (value == u"removeOrder") {
        confirmRemoval();
    }
}

void OrderAppNavBase::confirmRemoval()
{
    SuperDialog* dialog = nullptr;
    if (m_large) {
        dialog = makeConfirmDialog(u"order.remove_title"_s, u"order.remove_warning"_s);
    } else {
        SuperDialogOptions options;
        options.title = SuperDialog::titleLabel(i18n(u"order.remove_title"_s));
        options.content = ui::label(i18n(u"order.remove_warning"_s), ui::TextRole::Body,
                                    {.objectName = u"confirmMessage"_s, .alignment = Qt::AlignCenter});
        options.closeLabel = i18n(u"general.no"_s);
        options.validateLabel = i18n(u"general.yes"_s);
        dialog = new SuperDialog(options, hostWindow());
    }
    dialog->setObjectName(u"confirmRemoveOrder"_s);
    const QString orderId = jsonToText(m_order.value(u"_id"_s));
    // The removal runs in the domain: it outlives the dialog and the bar.
    fireAndForget(confirmThen(dialog, [orderId] { fireAndForget(removeOrderFromBar(orderId), "removing the order"); }),
                  "removal confirmation");
}

void OrderAppNavBase::runInvoiceAction()
{
    runFor(
        this, ensureOrderInvoice(),
        [this](bool hasInvoices) {
            m_order = boxOrder();
            rebuild();
            if (hasInvoices)
                openDialogTask(openOrderInvoiceDialog(), "invoices");
        },
        "invoice action");
}

namespace phone {
OrderAppNav::OrderAppNav(QWidget* parent) : OrderAppNav(orderAppNavInputsFromBoxes(false), parent) {}
OrderAppNav::OrderAppNav(OrderAppNavInputs inputs, QWidget* parent) : OrderAppNavBase(false, std::move(inputs), parent)
{}
} // namespace phone

namespace large {
OrderAppNav::OrderAppNav(QWidget* parent) : OrderAppNav(orderAppNavInputsFromBoxes(true), parent) {}
OrderAppNav::OrderAppNav(OrderAppNavInputs inputs, QWidget* parent) : OrderAppNavBase(true, std::move(inputs), parent)
{}
} // namespace large
