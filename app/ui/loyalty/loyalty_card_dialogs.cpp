#include "ui/loyalty/loyalty_card_dialogs.h"

#include "core/channels/display_manager.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/device.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/loyalty/loyalty_cards.h"
#include "domain/payment/loyalty.h"
#include "domain/settings.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

constexpr int kInnerMargin = 30;

QWidget* pair(const QString& labelKey, const QString& value, const QString& name)
{
    auto* box = new QWidget;
    box->setLayout(ui::vbox({ui::label(i18n(labelKey), ui::TextRole::Muted, {.pixelSize = 13}),
                             ui::label(value, ui::TextRole::Title, {.objectName = name, .pixelSize = 17})},
                            {.spacing = 2}));
    return box;
}

QWidget* pointsRow(const QJsonObject& card)
{
    auto* row = new QWidget;
    QLabel* points = ui::label(jsonToText(getIn(card, u"points", QJsonValue(u"0"_s))), ui::TextRole::Title,
                               {.objectName = u"loyaltyPoints"_s, .pixelSize = 26, .weight = QFont::DemiBold});
    ui::setTextColor(points, app_colors::primary);
    row->setLayout(ui::hbox(
        {ui::label(i18n(u"loyalty.total_points"_s), ui::TextRole::Body, {.pixelSize = 17}), ui::stretch(), points},
        {.spacing = 12}));
    return row;
}

QLabel* cardTitle(const QJsonObject& card)
{
    QLabel* title = SuperDialog::titleLabel(loyalty::groupedNumber(card.value(u"uuid"_s)));
    title->setObjectName(u"loyaltyCardTitle"_s);
    return title;
}

// The holder's card on the customer display; a device without one shows nothing and says nothing.
QCoro::Task<void> castCard(QJsonObject card)
{
    try {
        co_await DisplayManagerHelper::showLoyaltyCard(card);
    } catch (const std::exception&) {}
}

// Half the screen each way; a narrow phone screen gives nearly its whole width and less height.
QSize halfScreen()
{
    const QSize screen = SuperDialog::screenSize();
    const DialogSize narrow{.width = {.share = 0.9, .minus = 48, .atLeast = 300},
                            .height = {.share = 0.4, .atLeast = 220}};
    const DialogSize half{.width = {.share = 0.5, .atLeast = 300}, .height = {.share = 0.5, .atLeast = 220}};
    return (screen.width() < 900 ? narrow : half).of(screen);
}

QWidget* scanContent(const QJsonObject& card)
{
    auto* content = new QWidget;
    content->setObjectName(u"loyaltyCardContent"_s);
    std::vector<ui::Item> first{
        pair(u"customer.fields.family_name"_s, getInString(card, u"full_name"), u"loyaltyFullName"_s)};
    if (const std::optional<QDateTime> birthday = instantOf(card.value(u"birthday"_s)))
        first.emplace_back(
            pair(u"customer.fields.birthday"_s, formatSkeleton(*birthday, u"yMd"), u"loyaltyBirthday"_s));
    std::vector<ui::Item> second;
    if (const QString email = getInString(card, u"email"); !email.isEmpty())
        second.emplace_back(pair(u"customer.fields.email"_s, email, u"loyaltyEmail"_s));
    if (const QString phone = getInString(card, u"phone"); !phone.isEmpty())
        second.emplace_back(pair(u"customer.fields.phone_mobile"_s, phone, u"loyaltyPhone"_s));
    const QString address = getInString(card, u"address.street") + u'\n' + getInString(card, u"address.postal_code")
                            + u' ' + getInString(card, u"address.locality");
    first.emplace_back(ui::stretch());
    second.emplace_back(ui::stretch());
    auto* columns = ui::hbox(
        {ui::Item(ui::vbox(first, {.spacing = 12}), 1), ui::Item(ui::vbox(second, {.spacing = 12}), 1),
         ui::Item(ui::vbox({pair(u"customer.fields.address"_s, address, u"loyaltyAddress"_s), ui::stretch()}), 1)},
        {.spacing = 16});
    content->setLayout(ui::vbox({ui::Item(columns, 1), pointsRow(card)},
                                {.margins = {kInnerMargin, kInnerMargin, kInnerMargin, kInnerMargin}, .spacing = 20}));
    content->setFixedSize(halfScreen());
    return content;
}

} // namespace

DialogLoyaltyCardScan::DialogLoyaltyCardScan(QJsonObject card, bool canAdd, bool canRemove, QWidget* parent)
    : SuperDialog(
        [&] {
            SuperDialogOptions options;
            options.title = cardTitle(card);
            options.content = scanContent(card);
            options.contentPadding = {};
            options.showValidate = canAdd;
            options.validateLabel = i18n(u"loyalty.apply"_s);
            options.validateAction = [this] {
                Q_EMIT answered(LoyaltyCardAction::Apply);
                accept();
            };
            const loyalty::CardButtons buttons = loyalty::cardButtons(
                canAdd, canRemove, qint64(getInNumber(card, u"points", 0)), settings::loyaltyCardConversionMode());
            if (buttons.convert) {
                auto* convert = new QPushButton(i18n(u"loyalty.convert_points_to_coupon"_s));
                convert->setObjectName(u"loyaltyConvertButton"_s);
                ui::setRole(convert, "confirm");
                options.extraButtons.append(convert);
            }
            if (buttons.remove) {
                auto* remove = new QPushButton(i18n(u"loyalty.remove"_s));
                remove->setObjectName(u"loyaltyRemoveButton"_s);
                ui::setRole(remove, "danger");
                options.extraButtons.append(remove);
            }
            return options;
        }(),
        parent)
{
    setObjectName(u"loyaltyCardScanDialog"_s);
    const auto answer = [this](LoyaltyCardAction action) {
        Q_EMIT answered(action);
        accept();
    };
    if (auto* convert = findChild<QPushButton*>(u"loyaltyConvertButton"_s))
        connect(convert, &QPushButton::clicked, this, [answer] { answer(LoyaltyCardAction::Convert); });
    if (auto* remove = findChild<QPushButton*>(u"loyaltyRemoveButton"_s))
        connect(remove, &QPushButton::clicked, this, [answer] { answer(LoyaltyCardAction::Remove); });
}

DialogLoyaltyCardConvert::DialogLoyaltyCardConvert(const QJsonObject& card, QWidget* parent)
    : SuperDialog(
        [&] {
            SuperDialogOptions options;
            options.title = cardTitle(card);
            options.contentPadding = {};
            options.validateLabel = i18n(u"loyalty.convert_points"_s);
            auto* content = new QWidget;
            auto* toggle = new QCheckBox;
            toggle->setObjectName(u"loyaltyApplyCouponSwitch"_s);
            toggle->setChecked(true);
            content->setLayout(
                ui::vbox({pointsRow(card),
                          ui::hbox({ui::label(i18n(u"loyalty.apply_coupon"_s), ui::TextRole::Body, {.pixelSize = 17}),
                                    ui::stretch(), toggle}),
                          ui::stretch()},
                         {.margins = {kInnerMargin, kInnerMargin, kInnerMargin, kInnerMargin}, .spacing = 20}));
            content->setFixedSize(halfScreen());
            options.content = content;
            return options;
        }(),
        parent)
{
    setObjectName(u"loyaltyCardConvertDialog"_s);
    m_switch = findChild<QCheckBox*>(u"loyaltyApplyCouponSwitch"_s);
    connect(this, &QDialog::accepted, this, [this] { Q_EMIT answered(applyVoucher()); });
}

bool DialogLoyaltyCardConvert::applyVoucher() const { return m_switch->isChecked(); }

QCoro::Task<void> LoyaltyCardScanDialogController::render(QJsonObject card, QJsonObject options)
{
    if (currentLayout() == Layout::None)
        co_return;
    const bool canAdd = flagOf(options.value(u"can_add"_s), true);
    const bool canRemove = flagOf(options.value(u"can_remove"_s), false);
    // Sent straight on the channel, not awaited: a display that is missing changes nothing here.
    fireAndForget(castCard(card), "loyalty card on the customer display");
    const std::optional<LoyaltyCardAction> action =
        co_await ui::ask(new DialogLoyaltyCardScan(card, canAdd, canRemove, hostWindow()));
    // Every way out, a tap outside included, takes the holder's data off the customer display.
    co_await DisplayManagerHelper::instance().initSecondScreen();
    if (!action)
        co_return;
    switch (*action) {
    case LoyaltyCardAction::Apply:
        co_await associateLoyaltyCard(getInString(card, u"uuid"));
        break;
    case LoyaltyCardAction::Convert:
        co_await LoyaltyCardConvertDialogController::render(card);
        break;
    case LoyaltyCardAction::Remove:
        co_await loyalty::removeCardFromOrder();
        break;
    }
}

QCoro::Task<void> LoyaltyCardConvertDialogController::render(QJsonObject card)
{
    if (currentLayout() == Layout::None)
        co_return;
    const std::optional<bool> apply = co_await ui::ask(new DialogLoyaltyCardConvert(card, hostWindow()));
    if (apply)
        co_await loyalty::convertPoints(card, *apply);
}
