#include "ui/nav/scan_from_bar.h"

#include "core/colors.h"
#include "core/device.h"
#include "core/hardware/terminal_channels.h"
#include "core/i18n.h"
#include "core/inbound/barcode_scan_handler.h"
#include "core/log.h"
#include "core/ui_services.h"
#include "ui/nav/bar_dialogs.h"

#include <exception>
#include <optional>

QCoro::Task<void> scanFromBar()
{
    QString code;
    if (isVirtualDevice()) {
        const std::optional<QString> typed = co_await askScannedCode();
        if (!typed)
            co_return;
        code = *typed;
    } else {
        try {
            code = co_await scanner_channel::launchScanner();
        } catch (const std::exception& e) {
            pushLog(QStringLiteral("scan button: the rear camera failed"),
                    QJsonObject{{QStringLiteral("error"), QString::fromUtf8(e.what())}});
            alertBanner(i18n(QStringLiteral("nav.scan_failed")), banner_colors::red);
            co_return;
        }
    }
    if (code.trimmed().isEmpty())
        co_return;
    receiveScan(code);
}
