#include "ui/shell/provisioning/request_password_app.h"

#include "core/colors.h"
#include "core/config/config_file.h"
#include "core/config/deployment_settings.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/loader/loader_helper.h"
#include "core/loader/startup_hooks.h"
#include "core/net/http_client.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kColumnWidth = 300;
const QString kSnForced = QStringLiteral("sn_forced");

QLineEdit* field(const QString& placeholder, const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(placeholder);
    edit->setMinimumHeight(40);
    return edit;
}

// Half the window's width and height, as every information dialog of this screen.
SuperDialog* halfScreenDialog(QWidget* content)
{
    const QSize screen = SuperDialog::screenSize();
    SuperDialogOptions options;
    options.width = screen.width() / 2;
    options.height = screen.height() / 2;
    options.showTitle = false;
    options.content = content;
    options.showValidate = false;
    return new SuperDialog(options, hostWindow());
}

} // namespace

RequestPasswordApp::RequestPasswordApp(ProvisioningHooks hooks, QWidget* parent)
    : QWidget(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("requestPasswordApp"));
    setWindowTitle(QStringLiteral("POS"));
    if (!m_hooks.schedule) {
        m_hooks.schedule = [](std::chrono::milliseconds delay, QObject* context, std::function<void()> action) {
            QTimer::singleShot(delay, context, std::move(action));
        };
    }
    if (!m_hooks.quit)
        m_hooks.quit = [](int exitCode) { quitApplication(exitCode); };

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
    helpButton->setText(app_icons::glyph(app_icons::solid(u"circleInfo").value_or(0xf05a)));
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

    connect(m_validateButton, &QPushButton::clicked, this,
            [this] { fireAndForget(validate(), "device provisioning"); });
    connect(m_passwordField, &QLineEdit::returnPressed, m_validateButton, &QPushButton::click);
    connect(helpButton, &QToolButton::clicked, this,
            [this] { fireAndForget(showPasswordHelp(), "provisioning help"); });

    fireAndForget(readDeviceSerial(), "device serial");
}

QCoro::Task<void> RequestPasswordApp::readDeviceSerial()
{
    QPointer<RequestPasswordApp> self(this);
    QString serial;
    try {
        serial = co_await getSystemInfoSN();
    } catch (...) {
        if (self)
            Q_EMIT serialKnown();
        throw; // logged by the caller's wrapper; the screen then works as on a terminal
    }
    if (!self)
        co_return;
    m_deviceSerial = serial;
    if (serial.contains(u"VIRTUALDEVICE")) {
        m_forcedSerial = true;
        m_serialBlock->show();
        m_hooks.schedule(kWarningDelay, this, [this] { fireAndForget(showWarning(), "provisioning warning"); });
    }
    Q_EMIT serialKnown();
}

QCoro::Task<void> RequestPasswordApp::showWarning()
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

QCoro::Task<void> RequestPasswordApp::showPasswordHelp()
{
    auto* content = new QWidget;
    auto* helper = ui::label(i18n(QStringLiteral("settings.config_file_password_helper")), ui::TextRole::Body,
                             {.alignment = Qt::AlignCenter, .pixelSize = 14, .parent = content});
    content->setLayout(ui::vbox({ui::stretch(), helper, ui::stretch()}));
    SuperDialog* dialog = halfScreenDialog(content);
    dialog->setObjectName(QStringLiteral("passwordHelpDialog"));
    co_await showDialog(dialog);
}

QCoro::Task<void> RequestPasswordApp::validate()
{
    // A second tap while the service answers would post the password twice.
    if (m_validating)
        co_return;
    QPointer<RequestPasswordApp> self(this);
    m_validating = true;
    m_validateButton->setEnabled(false);
    const auto finish = [self] {
        if (!self)
            return;
        self->m_validating = false;
        self->m_validateButton->setEnabled(true);
        Q_EMIT self->validationFinished();
    };

    Box& config = configBox();
    config.put(kSnForced, m_forcedSerial);
    const QString typedSerial = cleanUppercaseString(m_serialField->text());
    if (m_forcedSerial && typedSerial.isEmpty()) {
        alertBanner(i18n(QStringLiteral("settings.config_file_serial_number_error")), banner_colors::redAccent);
        finish();
        co_return;
    }
    QString serial = typedSerial;
    if (!m_forcedSerial) {
        if (!m_deviceSerial)
            m_deviceSerial = co_await getSystemInfoSN();
        if (!self)
            co_return;
        serial = *m_deviceSerial;
    }

    HttpRequest request;
    request.method = "POST";
    request.base = DeploymentSettings::current().provisioningUrl;
    request.path = QStringLiteral("/device-provisioning");
    request.headers.append(
        {QByteArrayLiteral("user-agent"),
         (QStringLiteral("RAZ8I/init (") + headerText(config.get(QStringLiteral("SN"))) + u')').toUtf8()});
    request.body = QJsonObject{{QStringLiteral("sn"), serial}, {QStringLiteral("password"), m_passwordField->text()}};
    const HttpResult result = co_await sendRequest(std::move(request));
    if (!self)
        co_return;
    // A failed request has been reported (log entry and banner) by the client.
    if (!result.ok()) {
        finish();
        co_return;
    }

    const QJsonValue configText = getIn(result.data, u"config", QJsonValue());
    // Without the file's text there is nothing to write: an empty file would stop every later start.
    if (getIn(result.data, u"success", QJsonValue()) != QJsonValue(true) || !configText.isString()) {
        alertBanner(i18n(QStringLiteral("settings.config_file_download_error")), banner_colors::redAccent);
        finish();
        co_return;
    }

    // The file is named after the serial in the config box: the typed one on a virtual device, the
    // device's own otherwise.
    config.put(QStringLiteral("SN"), serial);
    if (!createConfigFile(configText.toString())) {
        alertBanner(i18n(QStringLiteral("general.error_occurred")), banner_colors::red);
        finish();
        co_return;
    }
    m_passwordField->clear();
    alertBanner(i18n(QStringLiteral("settings.config_file_download_success")), banner_colors::green);
    const auto quit = m_hooks.quit;
    m_hooks.schedule(kQuitDelay, this, [quit] { quit(0); });
    finish();
}

RequestPasswordApp* createRequestPasswordApp() { return new RequestPasswordApp; }
