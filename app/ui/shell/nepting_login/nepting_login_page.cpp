#include "ui/shell/nepting_login/nepting_login_page.h"

#include "core/app_exit.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "core/log_upload.h"
#include "core/network_scanner/terminal_lookup.h"
#include "core/routing/routes.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/progress_ring.h"
#include "ui/common/super_dialog.h"

#include <QLabel>
#include <QSerialPortInfo>
#include <QTimer>

namespace {

// The dialogs are made (and remembered by the screen, which closes them when it goes) before these
// wait for their answer: the wait touches nothing of the screen, which may be gone by then.
QCoro::Task<bool> accepted(SuperDialog* dialog)
{
    const int result = co_await showDialog(dialog);
    co_return result == QDialog::Accepted;
}

QCoro::Task<void> closed(SuperDialog* dialog) { co_await showDialog(dialog); }

} // namespace

QList<UsbSerialDevice> serialPortDevices()
{
    QList<UsbSerialDevice> devices;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports)
        devices.append({port.description(), port.manufacturer()});
    return devices;
}

NeptingLoginPage::NeptingLoginPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("neptingLoginPage"));

    m_status = ui::label(i18n(QStringLiteral("settings.payment_provider_waiting")), ui::TextRole::Title,
                         {.objectName = QStringLiteral("neptingStatus"),
                          .alignment = Qt::AlignCenter,
                          .pixelSize = 28,
                          .weight = QFont::DemiBold,
                          .parent = this});
    auto* spinner = new ProgressRing(ProgressRing::Mode::Busy, ProgressRing::small(), this);
    spinner->setObjectName(QStringLiteral("neptingSpinner"));

    setLayout(ui::vbox({ui::stretch(), m_status, ui::space(24), ui::Item(spinner, 0, Qt::AlignHCenter), ui::stretch()},
                       {.margins = {32, 32, 32, 32}}));

    // The steps start once the first frame is up.
    QTimer::singleShot(0, this, &NeptingLoginPage::start);
}

NeptingLoginPage::~NeptingLoginPage()
{
    // The operation log starts going to the server once the terminal step is behind us.
    initLogTimer();
    if (m_dialog)
        m_dialog->reject();
}

void NeptingLoginPage::start()
{
    m_started = true;
    TerminalLoginPrompts prompts;
    prompts.screen = this;
    prompts.retryAfterTokenTimeout = [this] { return askAfterTokenTimeout(); };
    prompts.terminalNotFound = [this](QString address) { return presentTerminalNotFound(address); };
    prompts.status = [this](const QString& text) { setStatus(text); };
    prompts.leave = [this] { leaveToLogin(); };
    // The login goes on after the screen has handed over; the screen has nothing left to do then.
    runFor(
        this, loginPaymentTerminal(std::move(prompts)), [] {}, "payment-terminal login");
}

void NeptingLoginPage::setStatus(const QString& text)
{
    m_status->setText(text);
    Q_EMIT statusChanged(text);
}

void NeptingLoginPage::leaveToLogin()
{
    if (m_dialog)
        m_dialog->reject();
    uiServices().navigate(routes::login);
}

QCoro::Task<bool> NeptingLoginPage::askAfterTokenTimeout()
{
    SuperDialogOptions options;
    options.title = SuperDialog::titleLabel(i18n(QStringLiteral("terminal.login_timeout_title")));
    options.content = ui::label(i18n(QStringLiteral("terminal.login_timeout_text")), ui::TextRole::Body,
                                {.alignment = Qt::AlignCenter});
    options.size = DialogSize{.width = {.share = 0.5}};
    options.closeLabel = i18n(QStringLiteral("terminal.continue_without_terminal"));
    options.validateLabel = i18n(QStringLiteral("terminal.retry"));
    auto* dialog = new SuperDialog(options, hostWindow());
    dialog->setObjectName(QStringLiteral("neptingTimeoutDialog"));
    m_dialog = dialog;
    return accepted(dialog);
}

QCoro::Task<void> NeptingLoginPage::presentTerminalNotFound(const QString& address)
{
    SuperDialogOptions options;
    options.title = SuperDialog::titleLabel(QStringLiteral("Erreur TPE"));
    options.content = ui::label(QStringLiteral("Aucun terminal Q25 trouvé sur le réseau. Adresse MAC: ") + address,
                                ui::TextRole::Body, {.alignment = Qt::AlignCenter});
    options.size = DialogSize::share(0.5);
    options.showClose = false;
    // Without a terminal the app cannot go on: the one button quits it.
    options.dismissible = false;
    options.validateAction = [] { quitApplication(5); };
    auto* dialog = new SuperDialog(options, hostWindow());
    dialog->setObjectName(QStringLiteral("neptingTerminalErrorDialog"));
    m_dialog = dialog;
    return closed(dialog);
}

bool NeptingLoginPage::validateMACAddress(const QString& text) { return ::validateMACAddress(text); }
bool NeptingLoginPage::validateIP4Address(const QString& text) { return ::validateIP4Address(text); }

QString NeptingLoginPage::statusMessage() const { return m_status->text(); }

QWidget* buildNeptingLoginPage() { return new NeptingLoginPage(); }
