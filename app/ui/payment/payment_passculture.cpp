#include "ui/payment/payment_passculture.h"

#include "core/colors.h"
#include "core/device.h"
#include "core/hardware/terminal_channels.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/payment/passculture.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/nav/bar_dialogs.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

QWidget* paymentModeHeader(const QJsonObject& mode, const QString& title, bool backArrow, std::function<void()> onBack,
                           QWidget* owner, QWidget* parent);

namespace {

QString modeName(const QJsonObject& mode)
{
    const QJsonValue name = mode.value(u"name"_s);
    return name.isUndefined() || name.isNull() ? i18n(u"general.other"_s) : jsonToText(name);
}

// The text the camera or the scan dialog read; nothing when the user gave up or the camera failed.
QCoro::Task<std::optional<QString>> scanText()
{
    if (isVirtualDevice())
        co_return co_await askScannedCode();
    co_return co_await scanner_channel::launchScanner();
}

} // namespace

PaymentPassculture::PaymentPassculture(PassCulturePanelOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(u"paymentPassculture"_s);
    const QJsonObject& mode = m_options.paymentModeSelected;

    // The parts are made in the panel, in the order they are shown: under the app's style sheet a
    // widget moved into another by a layout is styled again with all it holds.
    QWidget* header = paymentModeHeader(mode, modeName(mode), m_options.showBackArrow, m_options.onBack, this, this);
    m_code = ui::lineEdit({.objectName = u"passcultureCode"_s,
                           .placeholder = i18n(u"payment.passculture_code"_s),
                           .minimumHeight = 48,
                           .pixelSize = 18,
                           .parent = this});
    m_scan = new QPushButton(app_icons::glyph(icons::qrcode), this);
    m_scan->setObjectName(u"passcultureScan"_s);
    m_scan->setFont(theme::iconFont(22));
    m_scan->setFixedSize(56, 48);
    ui::setButtonColors(m_scan, app_colors::primary, app_colors::black);
    m_validate = new QPushButton(this);
    m_validate->setObjectName(u"passcultureValidate"_s);
    m_validate->setMinimumHeight(56);
    m_validate->setFont(theme::font(18, QFont::DemiBold));
    ui::setButtonColors(m_validate, tw_colors::grey700, app_colors::primary);

    setLayout(ui::vbox({header, ui::hbox({{m_code, 1}, m_scan}, {.spacing = 8}), m_validate, ui::stretch()},
                       {.spacing = 12}));

    connect(m_validate, &QPushButton::clicked, this, &PaymentPassculture::processPassCulture);
    connect(m_code, &QLineEdit::returnPressed, this, &PaymentPassculture::processPassCulture);
    connect(m_scan, &QPushButton::clicked, this, &PaymentPassculture::scan);
    connect(m_code, &QLineEdit::textChanged, this, &PaymentPassculture::refresh);
    refresh();
}

void PaymentPassculture::refresh()
{
    const bool retry = !m_unrecorded.isEmpty() && getIn(m_unrecorded, u"metadata.token"_s).toString() == m_code->text();
    m_validate->setText(i18n(retry ? u"payment.passculture_retry"_s : u"payment.passculture_validate"_s));
    // Off while an attempt runs: a second tap would validate the same booking twice.
    m_validate->setEnabled(!m_inProgress);
    m_scan->setEnabled(!m_inProgress);
    m_code->setReadOnly(m_inProgress);
}

void PaymentPassculture::processPassCulture()
{
    if (m_inProgress)
        return;
    m_inProgress = true;
    refresh();
    auto onPaid = m_options.onPaid;
    runFor(
        this, ::processPassCulture(m_code->text(), m_options.paidLines, m_unrecorded),
        [this, onPaid](PassCultureAttempt attempt) {
            m_inProgress = false;
            if (attempt.outcome == PassCultureAttempt::Outcome::Paid) {
                m_unrecorded = {};
                m_code->clear();
            } else if (!attempt.unrecordedMap.isEmpty()) {
                m_unrecorded = attempt.unrecordedMap;
            }
            refresh();
            if (attempt.outcome == PassCultureAttempt::Outcome::Paid && onPaid)
                onPaid(attempt.payment);
        },
        "culture pass payment",
        [this] {
            m_inProgress = false;
            refresh();
        });
}

void PaymentPassculture::readScanResult(const QString& scanned)
{
    const std::optional<QString> code = passcultureCodeFromScan(scanned);
    if (!code) {
        alertBanner(i18n(u"scan.bad_qrcode"_s), banner_colors::red);
        return;
    }
    m_code->setText(*code);
    processPassCulture();
}

void PaymentPassculture::scan()
{
    if (m_inProgress)
        return;
    runFor(
        this, scanText(),
        [this](std::optional<QString> text) {
            if (text)
                readScanResult(*text);
        },
        "culture pass scan");
}
