#include "ui/scan/dialog_coupon_scan.h"

#include "core/clock.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "domain/scan/scanned_offers.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

using namespace Qt::StringLiterals;

QWidget* column(char32_t glyph, const QString& text, const QString& objectName)
{
    auto* box = new QWidget;
    QLabel* icon = ui::label(app_icons::glyph(glyph), ui::TextRole::Body, {.alignment = Qt::AlignCenter});
    icon->setFont(theme::iconFont(20));
    QLabel* value = ui::label(text, ui::TextRole::Body, {.objectName = objectName, .alignment = Qt::AlignCenter});
    box->setLayout(ui::vbox({icon, value}, {.spacing = 6}));
    return box;
}

QWidget* band(const QString& text, const QString& objectName)
{
    QLabel* label = ui::label(text, ui::TextRole::OnColor, {.objectName = objectName, .alignment = Qt::AlignCenter});
    ui::setBox(label, {.background = alert_colors::band, .padding = u"10px 12px"_s});
    return label;
}

QWidget* thickDivider()
{
    auto* line = new QWidget;
    line->setFixedHeight(5);
    ui::setBox(line, {.background = tw_colors::grey700});
    return line;
}

SuperDialogOptions frame(QWidget* content, const QString& title, const QString& validateLabel, bool offered)
{
    SuperDialogOptions options;
    options.size = DialogSize{.width = {.share = 0.3, .atLeast = 320}, .height = {.share = 0.3, .atLeast = 260}};
    options.title = SuperDialog::titleLabel(title);
    options.content = content;
    options.showValidate = offered;
    options.validateLabel = validateLabel;
    return options;
}

// Applying closes the dialog, then tells the order screen which code to put on the order.
void applyOnValidate(SuperDialog* dialog, const QJsonObject& record)
{
    const QString reference = jsonToText(getIn(record, u"reference"));
    QObject::connect(dialog, &SuperDialog::validateClicked, dialog,
                     [reference] { eventBus().fire(DialogScanAddVoucher{reference}); });
}

} // namespace

DialogCouponScan::DialogCouponScan(QJsonObject coupon, QWidget* parent)
    : DialogCouponScan(new QWidget, coupon, couponAvailability(coupon, appclock::now()).available, parent)
{}

DialogCouponScan::DialogCouponScan(QWidget* content, QJsonObject coupon, bool available, QWidget* parent)
    : SuperDialog(
        frame(content, jsonToText(getIn(coupon, u"name")), i18n(u"coupon.apply"_s), scanApplyOffered(available)),
        parent),
      m_coupon(std::move(coupon)), m_available(available)
{
    setObjectName(u"couponScanDialog"_s);
    applyOnValidate(this, m_coupon);
    std::vector<ui::Item> items;
    const OfferAvailability availability = couponAvailability(m_coupon, appclock::now());
    if (!m_available) {
        items.emplace_back(band(i18n(availability.messageKey), u"couponUnavailable"_s));
        items.emplace_back(ui::divider(Qt::Horizontal));
    }
    items.emplace_back(ui::hbox({{column(icons::calendar, offerEndText(m_coupon), u"couponEnd"_s), 1},
                                 {column(icons::ticket, offerUsageText(m_coupon), u"couponUsage"_s), 1}}));
    items.emplace_back(ui::divider(Qt::Horizontal));
    const double amount = numberOf(m_coupon.value(u"amount_off"), 0);
    const double percent = numberOf(m_coupon.value(u"percent_off"), 0);
    if (amount != 0)
        items.emplace_back(ui::label(formatCents(centsOf(QJsonValue(std::abs(amount)))), ui::TextRole::Title,
                                     {.objectName = u"couponAmount"_s, .alignment = Qt::AlignCenter, .pixelSize = 24}));
    if (percent != 0)
        items.emplace_back(
            ui::label(QString::number(std::abs(percent)) + u" %"_s, ui::TextRole::Title,
                      {.objectName = u"couponPercent"_s, .alignment = Qt::AlignCenter, .pixelSize = 24}));
    items.emplace_back(ui::label(i18n(u"coupon.incl_tx"_s), ui::TextRole::Muted,
                                 {.objectName = u"couponInclTax"_s, .alignment = Qt::AlignCenter, .pixelSize = 16}));
    items.emplace_back(ui::stretch());
    content->setLayout(ui::vbox(items, {.spacing = 12}));
}

QCoro::Task<void> DialogCouponScan::present(QJsonObject coupon)
{
    co_await showDialog(new DialogCouponScan(std::move(coupon), hostWindow()));
}

DialogVoucherScan::DialogVoucherScan(QJsonObject giftVoucher, QWidget* parent)
    : DialogVoucherScan(new QWidget, giftVoucher, voucherAvailability(giftVoucher, appclock::now()).available, parent)
{}

DialogVoucherScan::DialogVoucherScan(QWidget* content, QJsonObject voucher, bool available, QWidget* parent)
    : SuperDialog(frame(content,
                        i18n(u"voucher.voucher_number"_s, {{u"number"_s, jsonToText(getIn(voucher, u"reference"))}}),
                        i18n(u"voucher.validate"_s), scanApplyOffered(available)),
                  parent),
      m_voucher(std::move(voucher)), m_available(available)
{
    setObjectName(u"voucherScanDialog"_s);
    applyOnValidate(this, m_voucher);
    std::vector<ui::Item> items;
    if (!m_available) {
        const OfferAvailability availability = voucherAvailability(m_voucher, appclock::now());
        items.emplace_back(band(i18n(availability.messageKey), u"voucherUnavailable"_s));
        items.emplace_back(thickDivider());
    }
    const QJsonValue players = m_voucher.value(u"room_players");
    const QString playersText = players.isNull() || players.isUndefined() ? u"0"_s : jsonToText(players);
    items.emplace_back(ui::hbox({{column(icons::calendar, offerEndText(m_voucher), u"voucherEnd"_s), 1},
                                 {column(icons::ticket, offerUsageText(m_voucher), u"voucherUsage"_s), 1},
                                 {column(icons::users, playersText, u"voucherPlayers"_s), 1}}));
    items.emplace_back(ui::divider(Qt::Horizontal));
    const VoucherSentTexts sent = voucherSentTexts(m_voucher);
    items.emplace_back(ui::label(sent.caption, ui::TextRole::Muted,
                                 {.objectName = u"voucherSentCaption"_s, .alignment = Qt::AlignCenter}));
    if (!sent.when.isEmpty())
        items.emplace_back(
            ui::label(sent.when, ui::TextRole::Body, {.objectName = u"voucherSentOn"_s, .alignment = Qt::AlignCenter}));
    items.emplace_back(ui::divider(Qt::Horizontal));
    const qint64 cents = centsOf(m_voucher.value(u"amount_charged"), 0);
    items.emplace_back(ui::label(formatCents(cents < 0 ? -cents : cents), ui::TextRole::Title,
                                 {.objectName = u"voucherAmount"_s, .alignment = Qt::AlignCenter, .pixelSize = 24}));
    items.emplace_back(ui::stretch());
    content->setLayout(ui::vbox(items, {.spacing = 10}));
}

QCoro::Task<void> DialogVoucherScan::present(QJsonObject giftVoucher)
{
    co_await showDialog(new DialogVoucherScan(std::move(giftVoucher), hostWindow()));
}

namespace {
QLineEdit* codeField()
{
    return ui::lineEdit({.objectName = u"couponCodeField"_s, .placeholder = i18n(u"coupon.entry_code"_s)});
}

SuperDialogOptions freeFrame(QLineEdit* field)
{
    auto* content = new QWidget;
    content->setLayout(ui::vbox({field, ui::stretch()}));
    SuperDialogOptions options;
    options.size = DialogSize{.width = {.share = 0.3, .atLeast = 320}, .height = {.share = 0.3, .atLeast = 120}};
    options.title = SuperDialog::titleLabel(i18n(u"coupon.entry_code"_s));
    options.content = content;
    options.validateLabel = i18n(u"general.add"_s);
    return options;
}
} // namespace

DialogCouponFree::DialogCouponFree(QWidget* parent) : DialogCouponFree(codeField(), parent) {}

DialogCouponFree::DialogCouponFree(QLineEdit* field, QWidget* parent)
    : SuperDialog(freeFrame(field), parent), m_field(field)
{
    setObjectName(u"dialogCouponFree"_s);
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(); });
}

QCoro::Task<std::optional<QString>> DialogCouponFree::ask()
{
    auto* dialog = new DialogCouponFree(hostWindow());
    QLineEdit* field = dialog->field();
    // The text exactly as typed: neither trimmed nor checked, an empty one too.
    const auto read = [field] { return field->text(); };
    const std::optional<QString> code = co_await ui::ask(dialog, read);
    co_return code;
}

QCoro::Task<bool> openCouponFree(std::function<void()> onSuccess)
{
    const std::optional<QString> code = co_await DialogCouponFree::ask();
    if (!code)
        co_return false;
    co_await addTypedCoupon(*code, std::move(onSuccess));
    co_return true;
}
