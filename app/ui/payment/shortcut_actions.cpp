#include "ui/payment/shortcut_actions.h"

#include "core/i18n.h"
#include "core/inbound/nepting_handler.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/order/order_record.h"
#include "domain/order/order_requests.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/order_money.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/terminal_road.h"
#include "domain/settings.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/payment/dialog_payment_gateway.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/payment_openers.h"

#include <QBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

std::optional<QJsonObject> firstMode(const QString& reference)
{
    for (const QJsonValue& mode : paymentModesBox().get(u"list"_s).toArray())
        if (mode.toObject().value(u"reference"_s) == reference)
            return mode.toObject();
    return std::nullopt;
}

bool shortcutsEnabled() { return settings::shortcutsEnabled(); }

// A button as high as what it holds: a push button's own size counts its text only, and a tile has
// none (its icon and lines are labels in its layout).
class ShortcutTile final : public QPushButton
{
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override
    {
        const QSize content = layout() ? layout()->sizeHint() : QSize();
        return QPushButton::sizeHint().expandedTo(content).expandedTo(minimumSize());
    }
};

// A tile: the icon over its two lines, light and centred. Made inside `parent`, each child inside its
// tile: a widget with a style sheet moved into another parent has its style worked out again, and a
// column of tiles made loose and then placed did that three times over.
QPushButton* orderShortcut(const QString& name, char32_t icon, Argb color, const QString& first, const QString& second,
                           std::function<void()> onTap, QWidget* parent)
{
    QString text = app_icons::glyph(icon);
    auto* tile = new ShortcutTile(parent);
    tile->setObjectName(u"shortcut_"_s + name);
    // As wide as the column; as high as its content, whatever the number of tiles (a short column may
    // still bring it down to its least height).
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    tile->setMinimumHeight(64);
    // The column's 20 between two tiles is the room between the tiles drawn, not the style's margins.
    tile->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    ui::setButtonColors(tile, tw_colors::grey600, color);
    auto* box = ui::vbox({ui::stretch()}, {.margins = {4, 12, 4, 12}, .spacing = 2});
    tile->setLayout(box);
    auto* iconLabel = ui::label(text, ui::TextRole::Body, {.alignment = Qt::AlignCenter, .parent = tile});
    iconLabel->setFont(theme::iconFont(24));
    ui::setTextColor(iconLabel, color);
    iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->addWidget(iconLabel);
    for (const QString& line : {first, second}) {
        if (line.isEmpty())
            continue;
        auto* label =
            ui::label(line, ui::TextRole::Body,
                      {.alignment = Qt::AlignCenter, .weight = QFont::Light, .wordWrap = false, .parent = tile});
        ui::setTextColor(label, color);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(label);
    }
    // Equal room above and below: the icon and its lines stay in the middle of a taller tile.
    box->addStretch(1);
    QObject::connect(tile, &QPushButton::clicked, tile, [onTap] {
        if (onTap)
            onTap();
    });
    return tile;
}

// The card tile: pays the whole rest by card.
QPushButton* cardShortcut(std::function<void()> onTap, QWidget* parent = nullptr)
{
    return orderShortcut(u"card"_s, icons::creditCard, app_colors::white, i18n(u"general.total"_s),
                         i18n(u"payment_mode.mode.credit_card_short"_s), std::move(onTap), parent);
}

// At most one card dialog at a time: a second tap while the first runs does nothing.
bool& cardDialogOpen()
{
    static bool open = false;
    return open;
}

// Built outside the coroutine: GCC 12 cannot keep an initializer list in a coroutine frame.
SuperDialog* cardDialog(const QJsonObject& mode, const OrderMoney& atTap, std::function<void()> refresh)
{
    auto guard = std::make_shared<QPointer<SuperDialog>>();
    // The rest to charge is the order's as read at the tap, and that read is the charge's basis.
    auto* panel = new PaymentMode({.paymentModeSelected = mode,
                                   .basis = atTap,
                                   .directMode = true,
                                   .restOfOrder = true,
                                   .onPaid =
                                       [refresh](QJsonObject) {
                                           if (refresh)
                                               refresh();
                                       },
                                   .onBack = [] {},
                                   // No terminal transaction is under way once an attempt ended here: the
                                   // dialog that cannot be dismissed must not stay.
                                   .onEnded =
                                       [guard] {
                                           if (*guard)
                                               (*guard)->reject();
                                       }});
    const QSize size = gatewayWaitingSize(handedToServerTerminal(mode)); // its text may say how long
    auto* dialog = new SuperDialog({.contentPadding = {},
                                    .width = size.width(),
                                    .height = size.height(),
                                    .showTitle = false,
                                    .content = panel,
                                    .dismissible = false, // a card payment is under way on the terminal
                                    .showActions = false},
                                   hostWindow());
    dialog->setObjectName(u"cardPaymentDialog"_s);
    *guard = dialog;
    return dialog;
}

// The rest is read from the server when the tile is tapped, never taken from when the tile was made:
// the tile stays on screen while payments come (the phone's choice sheet stays open after one).
QCoro::Task<void> runCardTile(QJsonObject mode, std::function<void()> refresh)
{
    struct Release
    {
        ~Release() { cardDialogOpen() = false; }
    } release;
    const std::optional<OrderMoney> atTap = co_await orderMoneyAtTap(currentOrderId(), u"Card"_s);
    if (atTap)
        co_await showDialog(cardDialog(mode, *atTap, refresh));
}

bool& cashDialogOpen()
{
    static bool open = false;
    return open;
}

// Built outside the coroutine: GCC 12 cannot keep an initializer list in a coroutine frame.
SuperDialog* cashDialog(const QJsonObject& mode, const OrderMoney& atTap, std::function<void()> refresh)
{
    // The amount is the rest as read at the tap, that read its basis: stopped by the gate, an amount the
    // cashier did not type follows the order as the gate read it.
    auto* panel = new PaymentCash({.paymentModeSelected = mode,
                                   .basis = atTap,
                                   .withAmountStep = false,
                                   .onPaid =
                                       [refresh](QJsonObject) {
                                           if (refresh)
                                               refresh();
                                       },
                                   .onBack = [] {}});
    auto* dialog = new SuperDialog({.size = DialogSize{.width = {.share = 0.5, .atLeast = 420},
                                                       .height = {.share = 0.99, .minus = 120, .atLeast = 560}},
                                    .showTitle = false,
                                    .content = panel,
                                    .showValidate = false},
                                   hostWindow());
    dialog->setObjectName(u"cashPaymentDialog"_s);
    return dialog;
}

// As the card tile, the rest is read from the server at the tap: the cash the drawer takes is the rest
// as it stands, less any card payment still waiting for its terminal.
QCoro::Task<void> runCashTile(QJsonObject mode, std::function<void()> refresh)
{
    struct Release
    {
        ~Release() { cashDialogOpen() = false; }
    } release;
    const std::optional<OrderMoney> atTap = co_await orderMoneyAtTap(currentOrderId(), u"Cash"_s);
    if (atTap)
        co_await showDialog(cashDialog(mode, *atTap, refresh));
}

QCoro::Task<void> refundOverpaid(std::function<void()> refresh)
{
    const bool done = co_await openOverpaidRefundDialog();
    if (done && refresh)
        refresh();
}

} // namespace

void payLeftByCard(std::function<void()> refresh)
{
    const std::optional<QJsonObject> mode = firstMode(u"credit-card"_s);
    if (!mode || cardDialogOpen())
        return;
    if (hasStoredTerminalResult() && isNeptingLoggedIn().value_or(QString()).size() > 0) {
        fireAndForget(DialogPaymentGatewayWarningController::render(), "gateway warning");
        return;
    }
    cardDialogOpen() = true;
    fireAndForget(runCardTile(*mode, refresh), "card shortcut");
}

void payLeftInCash(std::function<void()> refresh)
{
    // Whether anything is left is the server's to say (`restToChargeAtTap`): the boxes may be stale.
    const std::optional<QJsonObject> mode = firstMode(u"cash"_s);
    if (!mode || cashDialogOpen())
        return;
    cashDialogOpen() = true;
    fireAndForget(runCashTile(*mode, refresh), "cash shortcut");
}

QWidget* createOrderShortcutCreditCard(std::function<void()> refresh)
{
    return cardShortcut([refresh] { payLeftByCard(refresh); });
}

QStringList shortcutTiles(const ShortcutActionsOptions& options)
{
    QStringList tiles;
    const QJsonObject order = orderBox().get(u"order"_s).toObject();
    if (order.value(u"atLeastOneWaitingPreparation"_s).toBool(false) && settings::livePreparationEnabled())
        tiles << u"preparation"_s;
    if (options.loyalty)
        tiles << u"loyalty"_s;
    tiles << u"flows"_s;
    const qint64 left = options.leftToPay.value_or(0);
    const bool enabled = shortcutsEnabled();
    if (left > 0 && enabled && hasPermission(u"pos"_s, u"addPayment"_s))
        tiles << u"card"_s << u"cash"_s << u"payments"_s;
    if (left < 0 && enabled && hasPermission(u"pos"_s, u"addRefund"_s))
        tiles << u"refund"_s;
    return tiles;
}

ShortcutColumnFacts shortcutColumnFacts(const ShortcutActionsOptions& options)
{
    const QJsonValue card = orderBox().get(u"order"_s).toObject().value(u"loyalty_card"_s);
    const bool hasCard = !(card.isUndefined() || card.isNull() || (card.isObject() && card.toObject().isEmpty())
                           || (card.isString() && card.toString().isEmpty()));
    return {.tiles = shortcutTiles(options), .loyaltyCard = hasCard};
}

ShortcutActionsList::ShortcutActionsList(ShortcutActionsOptions options, QWidget* parent)
    : ShortcutActionsList(options, shortcutColumnFacts(options), parent)
{}

ShortcutActionsList::ShortcutActionsList(ShortcutActionsOptions options, const ShortcutColumnFacts& facts,
                                         QWidget* parent)
    : QWidget(parent), m_options(std::make_shared<ShortcutActionsOptions>())
{
    setObjectName(u"shortcutColumn"_s);
    m_column = ui::vbox({}, {.margins = {0, 0, 0, 0}, .spacing = 20});
    // The tiles stand from the top, each at its own height; the rest of the column stays empty.
    m_column->setAlignment(Qt::AlignTop);
    setLayout(m_column);
    follow(std::move(options), facts);
}

QPushButton* ShortcutActionsList::makeTile(const QString& tile, bool loyaltyCard)
{
    const Argb loyaltyColor = loyaltyCard ? app_colors::primary : app_colors::white;
    // The tiles act on the options of the last update: a kept tile does what a new one would.
    const std::shared_ptr<const ShortcutActionsOptions> now = m_options;
    auto call = [now](std::function<void()> ShortcutActionsOptions::*action) {
        return [now, action] {
            if ((*now).*action)
                ((*now).*action)();
        };
    };
    if (tile == u"preparation")
        return orderShortcut(tile, icons::utensils, loyaltyColor, i18n(u"general.validate"_s),
                             i18n(u"order.preparation_short"_s), call(&ShortcutActionsOptions::preparation), this);
    if (tile == u"loyalty")
        return orderShortcut(tile, icons::crown, loyaltyColor, i18n(u"loyalty.loyalty_part_1"_s),
                             i18n(u"loyalty.loyalty_part_2"_s), call(&ShortcutActionsOptions::loyalty), this);
    if (tile == u"flows")
        return orderShortcut(tile, icons::flow, app_colors::white, i18n(u"flow.flow_part_1"_s),
                             i18n(u"flow.flow_part_2"_s), call(&ShortcutActionsOptions::flows), this);
    if (tile == u"card")
        return cardShortcut([now] { payLeftByCard(now->refresh); }, this);
    if (tile == u"cash")
        return orderShortcut(
            tile, icons::moneyBills, app_colors::white, i18n(u"general.total"_s), i18n(u"payment_mode.mode.cash"_s),
            [now] { payLeftInCash(now->refresh); }, this);
    if (tile == u"payments")
        return orderShortcut(
            tile, icons::cashRegister, app_colors::white, i18n(u"payment.other_plural"_s), i18n(u"payment.plural"_s),
            [] { uiServices().navigate(routes::orderPayments); }, this);
    if (tile == u"refund")
        return orderShortcut(
            tile, icons::rotateLeft, app_colors::white, i18n(u"payment.refund_short"_s), i18n(u"customer.single"_s),
            [now] { fireAndForget(refundOverpaid(now->refresh), "overpaid refund"); }, this);
    return nullptr;
}

void ShortcutActionsList::follow(ShortcutActionsOptions options, const ShortcutColumnFacts& facts)
{
    *m_options = std::move(options);
    if (!m_tiles.empty() && facts == m_facts)
        return;
    m_facts = facts;
    // Only the preparation and loyalty tiles take the loyalty mark's colour.
    auto marked = [&facts](const QString& tile) {
        return (tile == u"preparation" || tile == u"loyalty") && facts.loyaltyCard;
    };
    std::vector<Tile> kept;
    for (const QString& name : facts.tiles) {
        auto same = std::find_if(m_tiles.begin(), m_tiles.end(), [&](const Tile& t) {
            return t.button && t.name == name && t.loyaltyCard == marked(name);
        });
        if (same != m_tiles.end()) {
            kept.push_back(*same);
            same->button = nullptr;
        } else {
            kept.push_back({.name = name, .loyaltyCard = marked(name), .button = makeTile(name, marked(name))});
        }
    }
    // The tiles gone are out of the column at once and deleted later: a tile's own tap may be what
    // changed the column. The kept ones only leave the layout, to be put back in their new order.
    std::vector<QWidget*> staying;
    for (const Tile& tile : kept)
        staying.push_back(tile.button);
    ui::clearLayout(m_column, {.keep = staying});
    m_tiles = std::move(kept);
    for (const Tile& tile : m_tiles)
        if (tile.button)
            m_column->addWidget(tile.button);
}

QWidget* createShortcutColumn(std::function<ShortcutActionsOptions()> options, QWidget* parent)
{
    auto* host = new QWidget(parent);
    host->setObjectName(u"shortcutHost"_s);
    auto* box = ui::vbox({});
    host->setLayout(box);
    auto* column = new ShortcutActionsList(options(), host);
    box->addWidget(column, 1);
    // The order and payment boxes change many times per order (every fetch writes both); most writes
    // change none of the tiles, and the others add or take away a few: the column is kept and only the
    // tiles that change are made.
    auto follow = [column, options] {
        ShortcutActionsOptions now = options();
        const ShortcutColumnFacts facts = shortcutColumnFacts(now);
        column->follow(std::move(now), facts);
    };
    QObject::connect(&paymentBox(), &Box::changed, host, follow);
    QObject::connect(&orderBox(), &Box::changed, host, follow);
    return host;
}
