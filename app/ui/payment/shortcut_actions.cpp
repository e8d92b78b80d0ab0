#include "ui/payment/shortcut_actions.h"

#include "core/i18n.h"
#include "core/inbound/nepting_handler.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/payment/payment_entry.h"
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

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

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

// A tile: the icon over its two lines, light and centred. Made inside `parent`, each child inside its
// tile: a widget with a style sheet moved into another parent has its style worked out again, and a
// column of tiles made loose and then placed did that three times over.
QPushButton* orderShortcut(const QString& name, char32_t icon, Argb color, const QString& first, const QString& second,
                           std::function<void()> onTap, QWidget* parent)
{
    QString text = app_icons::glyph(icon);
    auto* tile = new QPushButton(parent);
    tile->setObjectName(u"shortcut_"_s + name);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tile->setMinimumHeight(64);
    ui::setButtonColors(tile, tw_colors::grey600, color);
    auto* box = ui::vbox({ui::stretch()}, {.margins = {4, 4, 4, 4}, .spacing = 2});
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
    box->addStretch();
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
SuperDialog* cardDialog(const QJsonObject& mode, qint64 leftToPay, std::function<void()> refresh)
{
    auto guard = std::make_shared<QPointer<SuperDialog>>();
    auto* panel = new PaymentMode({.paymentModeSelected = mode,
                                   .prefillAmount = QString::number(leftToPay),
                                   .directMode = true,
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
    auto* dialog = new SuperDialog({.contentPadding = {},
                                    .width = 150,
                                    .height = 150,
                                    .showTitle = false,
                                    .content = panel,
                                    .dismissible = false, // a card payment is under way on the terminal
                                    .showActions = false},
                                   hostWindow());
    dialog->setObjectName(u"cardPaymentDialog"_s);
    *guard = dialog;
    return dialog;
}

QCoro::Task<void> runCardDialog(QJsonObject mode, qint64 leftToPay, std::function<void()> refresh)
{
    co_await showDialog(cardDialog(mode, leftToPay, refresh));
    cardDialogOpen() = false;
}

QCoro::Task<void> refundOverpaid(std::function<void()> refresh)
{
    const bool done = co_await openOverpaidRefundDialog();
    if (done && refresh)
        refresh();
}

} // namespace

void payLeftByCard(qint64 leftToPay, std::function<void()> refresh)
{
    const std::optional<QJsonObject> mode = firstMode(u"credit-card"_s);
    if (!mode || leftToPay <= 0 || cardDialogOpen())
        return;
    if (hasStoredTerminalResult() && isNeptingLoggedIn().value_or(QString()).size() > 0) {
        fireAndForget(DialogPaymentGatewayWarningController::render(), "gateway warning");
        return;
    }
    cardDialogOpen() = true;
    fireAndForget(runCardDialog(*mode, leftToPay, refresh), "card shortcut");
}

void payLeftInCash(qint64 leftToPay, std::function<void()> refresh)
{
    const std::optional<QJsonObject> mode = firstMode(u"cash"_s);
    if (!mode || leftToPay <= 0)
        return;
    auto* panel = new PaymentCash({.paymentModeSelected = *mode,
                                   .prefillAmount = QString::number(leftToPay),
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
    fireAndForget(showDialog(dialog), "cash shortcut");
}

QWidget* createOrderShortcutCreditCard(qint64 leftToPay, std::function<void()> refresh)
{
    return cardShortcut([leftToPay, refresh] { payLeftByCard(leftToPay, refresh); });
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
    : QWidget(parent), m_facts(facts), m_left(std::make_shared<qint64>(options.leftToPay.value_or(0)))
{
    setObjectName(u"shortcutColumn"_s);
    const Argb loyaltyColor = facts.loyaltyCard ? app_colors::primary : app_colors::white;
    // The pay tiles settle the amount left when tapped.
    const std::shared_ptr<const qint64> left = m_left;
    auto refresh = options.refresh;
    auto* column = ui::vbox({}, {.margins = {0, 0, 0, 0}, .spacing = 20});
    setLayout(column);
    for (const QString& tile : facts.tiles) {
        QWidget* w = nullptr;
        if (tile == u"preparation")
            w = orderShortcut(tile, icons::utensils, loyaltyColor, i18n(u"general.validate"_s),
                              i18n(u"order.preparation_short"_s), options.preparation, this);
        else if (tile == u"loyalty")
            w = orderShortcut(tile, icons::crown, loyaltyColor, i18n(u"loyalty.loyalty_part_1"_s),
                              i18n(u"loyalty.loyalty_part_2"_s), options.loyalty, this);
        else if (tile == u"flows")
            w = orderShortcut(tile, icons::flow, app_colors::white, i18n(u"flow.flow_part_1"_s),
                              i18n(u"flow.flow_part_2"_s), options.flows, this);
        else if (tile == u"card")
            w = cardShortcut([left, refresh] { payLeftByCard(*left, refresh); }, this);
        else if (tile == u"cash")
            w = orderShortcut(
                tile, icons::moneyBills, app_colors::white, i18n(u"general.total"_s), i18n(u"payment_mode.mode.cash"_s),
                [left, refresh] { payLeftInCash(*left, refresh); }, this);
        else if (tile == u"payments")
            w = orderShortcut(
                tile, icons::cashRegister, app_colors::white, i18n(u"payment.other_plural"_s),
                i18n(u"payment.plural"_s), [] { uiServices().navigate(routes::orderPayments); }, this);
        else if (tile == u"refund")
            w = orderShortcut(
                tile, icons::rotateLeft, app_colors::white, i18n(u"payment.refund_short"_s), i18n(u"customer.single"_s),
                [refresh] { fireAndForget(refundOverpaid(refresh), "overpaid refund"); }, this);
        column->addWidget(w, 1);
    }
}

QWidget* createShortcutColumn(std::function<ShortcutActionsOptions()> options, QWidget* parent)
{
    auto* host = new QWidget(parent);
    host->setObjectName(u"shortcutHost"_s);
    auto* box = ui::vbox({});
    host->setLayout(box);
    // The order and payment boxes change many times per order (every fetch writes both); the column is
    // made again only when what it shows changed. The facts hold every input of the tiles but the amount
    // the pay tiles settle, which a kept column takes in place: it is the one a rebuild would make.
    auto build = [box, options] {
        const ShortcutActionsOptions now = options();
        const ShortcutColumnFacts facts = shortcutColumnFacts(now);
        QLayoutItem* item = box->itemAt(0);
        if (auto* shown = item ? qobject_cast<ShortcutActionsList*>(item->widget()) : nullptr;
            shown && shown->facts() == facts) {
            shown->setLeftToPay(now.leftToPay.value_or(0));
            return;
        }
        ui::replaceIn(box, new ShortcutActionsList(now, facts, box->parentWidget()), 1);
    };
    build();
    QObject::connect(&paymentBox(), &Box::changed, host, build);
    QObject::connect(&orderBox(), &Box::changed, host, build);
    return host;
}
