#include "ui/shell/provisioning/request_password_app.h"

#include "core/app_exit.h"
#include "core/clock.h"
#include "core/colors.h"
#include "core/config/config_request.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/loader/loader_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int kColumnWidth = 300;

// The device's serial when it is not known yet, then the configuration file for it.
QCoro::Task<ConfigRequestOutcome> requestForSerial(std::optional<QString> serial, QString password)
{
    if (!serial)
        serial = co_await getSystemInfoSN();
    co_return co_await requestConfigFile(*serial, std::move(password));
}

QLineEdit* field(const QString& placeholder, const QString& objectName, QWidget* parent)
{
    auto* edit =
        ui::lineEdit({.objectName = objectName, .placeholder = placeholder, .minimumHeight = 40, .parent = parent});
    return edit;
}

// Half the window's width and height, as every information dialog of this screen.
SuperDialog* halfScreenDialog(QWidget* content)
{
    SuperDialogOptions options;
    options.size = DialogSize::share(0.5);
    options.showTitle = false;
    options.content = content;
    options.showValidate = false;
    return new SuperDialog(options, hostWindow());
}

} // namespace

RequestPasswordApp::RequestPasswordApp(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("requestPasswordApp"));
    setWindowTitle(QStringLiteral("POS"));

    auto* appBar = ui::label(
        i18n(QStringLiteral("settings.download_config_file")), ui::TextRole::AppBar,
        {.objectName = QStringLiteral("appBarTitle"), .pixelSize = 20, .weight = QFont::Bold, .parent = this});
    appBar->setContentsMargins(16, 12, 16, 12);
    appBar->setAttribute(Qt::WA_StyledBackground);

    m_serialBlock = new QWidget(this);
    m_serialBlock->setObjectName(QStringLiteral("serialBlock"));
    m_serialField = field(i18n(QStringLiteral("settings.serial_number")), QStringLiteral("serialField"), m_serialBlock);
    m_serialBlock->setLayout(
        ui::vbox({ui::label(i18n(QStringLiteral("settings.config_file_serial_number_title")), ui::TextRole::Title,
                            {.pixelSize = 16, .weight = QFont::Bold, .parent = m_serialBlock}),
                  m_serialField, ui::space(24)},
                 {.spacing = 8}));
    m_serialBlock->hide();

    auto* passwordTitle = ui::label(i18n(QStringLiteral("settings.config_file_password_title")), ui::TextRole::Title,
                                    {.pixelSize = 16, .weight = QFont::Bold, .parent = this});
    auto* helpButton = new QToolButton(this);
    helpButton->setObjectName(QStringLiteral("passwordHelpButton"));
    helpButton->setText(app_icons::glyph(app_icons::solid(u"circleInfo").value_or(icons::circleInfo)));
    helpButton->setFont(theme::iconFont(18));
    helpButton->setAutoRaise(true);
    helpButton->setCursor(Qt::PointingHandCursor);

    m_passwordField = field(i18n(QStringLiteral("settings.password")), QStringLiteral("passwordField"), this);
    m_passwordField->setEchoMode(QLineEdit::Password);

    m_validateButton = new QPushButton(i18n(QStringLiteral("general.validate")), this);
    m_validateButton->setObjectName(QStringLiteral("validateButton"));
    m_validateButton->setMinimumHeight(44);

    auto* column = new QWidget(this);
    column->setFixedWidth(kColumnWidth);
    column->setLayout(ui::vbox({
        m_serialBlock,
        ui::hbox({{passwordTitle, 1}, helpButton}),
        ui::space(8),
        m_passwordField,
        ui::space(16),
        m_validateButton,
    }));

    setLayout(ui::vbox({appBar, ui::stretch(), {column, 0, Qt::AlignHCenter}, ui::stretch()}));

    connect(m_validateButton, &QPushButton::clicked, this, &RequestPasswordApp::validate);
    connect(m_passwordField, &QLineEdit::returnPressed, m_validateButton, &QPushButton::click);
    connect(helpButton, &QToolButton::clicked, this,
            [this] { fireAndForget(presentPasswordHelp(), "provisioning help"); });

    // A serial that cannot be read leaves the screen as on a terminal.
    runFor(
        this, getSystemInfoSN(), [this](const QString& serial) { onDeviceSerial(serial); }, "device serial",
        [this] { Q_EMIT serialKnown(); });
}

void RequestPasswordApp::onDeviceSerial(const QString& serial)
{
    m_deviceSerial = serial;
    if (serial.contains(u"VIRTUALDEVICE")) {
        m_forcedSerial = true;
        m_serialBlock->show();
        appclock::singleShot(kWarningDelay, this, [this] { fireAndForget(presentWarning(), "provisioning warning"); });
    }
    Q_EMIT serialKnown();
}

QCoro::Task<void> RequestPasswordApp::presentWarning()
{
    auto* content = new QWidget;
    auto* title = ui::label(i18n(QStringLiteral("settings.config_file_warning")).toUpper(), ui::TextRole::Title,
                            {.alignment = Qt::AlignCenter, .pixelSize = 20, .weight = QFont::Bold, .parent = content});
    auto* helper = ui::label(i18n(QStringLiteral("settings.config_file_warning_helper")), ui::TextRole::Body,
                             {.alignment = Qt::AlignCenter, .pixelSize = 14, .parent = content});
    content->setLayout(ui::vbox({ui::stretch(), title, ui::space(16), helper, ui::stretch()}));
    SuperDialog* dialog = halfScreenDialog(content);
    dialog->setObjectName(QStringLiteral("serialWarningDialog"));
    co_await showDialog(dialog);
}

QCoro::Task<void> RequestPasswordApp::presentPasswordHelp()
{
    auto* content = new QWidget;
    auto* helper = ui::label(i18n(QStringLiteral("settings.config_file_password_helper")), ui::TextRole::Body,
                             {.alignment = Qt::AlignCenter, .pixelSize = 14, .parent = content});
    content->setLayout(ui::vbox({ui::stretch(), helper, ui::stretch()}));
    SuperDialog* dialog = halfScreenDialog(content);
    dialog->setObjectName(QStringLiteral("passwordHelpDialog"));
    co_await showDialog(dialog);
}

void RequestPasswordApp::validate()
{
    // A second tap while the service answers would post the password twice.
    if (m_validating)
        return;
    rememberSerialForced(m_forcedSerial);
    const QString typedSerial = cleanUppercaseString(m_serialField->text());
    if (m_forcedSerial && typedSerial.isEmpty()) {
        alertBanner(i18n(QStringLiteral("settings.config_file_serial_number_error")), banner_colors::redAccent);
        Q_EMIT validationFinished();
        return;
    }
    m_validating = true;
    m_validateButton->setEnabled(false);
    // The file is named after the serial sent: the typed one on a virtual device, the device's own
    // otherwise (read again when it could not be read at first).
    const std::optional<QString> serial = m_forcedSerial ? std::optional<QString>(typedSerial) : m_deviceSerial;
    runFor(
        this, requestForSerial(serial, m_passwordField->text()),
        [this](ConfigRequestOutcome outcome) { finishValidation(outcome); }, "device provisioning",
        [this] { finishValidation(ConfigRequestOutcome::RequestFailed); });
}

void RequestPasswordApp::finishValidation(ConfigRequestOutcome outcome)
{
    switch (outcome) {
    case ConfigRequestOutcome::Written:
        m_passwordField->clear();
        alertBanner(i18n(QStringLiteral("settings.config_file_download_success")), banner_colors::green);
        // The next start runs with the file; the user has a moment to read the banner.
        appclock::singleShot(kQuitDelay, this, [] { quitApplication(0); });
        break;
    case ConfigRequestOutcome::Refused:
        alertBanner(i18n(QStringLiteral("settings.config_file_download_error")), banner_colors::redAccent);
        break;
    case ConfigRequestOutcome::WriteFailed:
        alertBanner(i18n(QStringLiteral("general.error_occurred")), banner_colors::red);
        break;
    case ConfigRequestOutcome::RequestFailed:
        break; // reported by the client (log entry and banner)
    }
    m_validating = false;
    m_validateButton->setEnabled(true);
    Q_EMIT validationFinished();
}

RequestPasswordApp* createRequestPasswordApp() { return new RequestPasswordApp; }
