#include "core/hardware/printer_status.h"

#include "core/channels/channel_errors.h"
#include "core/hardware/printer_channel.h"
#include "core/store/box.h"
#include "core/store/hive_helper.h"

namespace {
PrinterStatusPause& statusPause()
{
    static PrinterStatusPause pause;
    return pause;
}

const QString kSuccess = QStringLiteral("Success");
} // namespace

QString printerReference()
{
    const QJsonValue reference = configBox().get(QStringLiteral("printerReference"));
    return reference.isString() ? reference.toString() : QString();
}

bool isApiPrinter()
{
    const QJsonValue type = configBox().get(QStringLiteral("printerInitType"));
    const QString initType = type.isString() ? type.toString() : QStringLiteral("default");
    // The reference is written as the empty text when the device record has none: that is "not set".
    return initType == u"api" && !printerReference().isEmpty();
}

void setPrinterStatusPause(PrinterStatusPause pause) { statusPause() = std::move(pause); }

QCoro::Task<QString> checkPrinterStatus()
{
    if (isApiPrinter())
        co_return kSuccess;

    QString last = QStringLiteral("error");
    for (int attempt = 0; attempt < kPrinterStatusAttempts; ++attempt) {
        if (attempt > 0 && statusPause())
            co_await statusPause()();
        QVariant answer;
        try {
            answer = co_await printer_channel::getPrinterStatus();
        } catch (const std::exception&) {
            // MissingPlugin on a desktop, PlatformError from a printer that broke: the last text stands.
            break;
        }
        if (answer.typeId() != QMetaType::QString)
            break;
        last = answer.toString();
        if (last.contains(kSuccess))
            break;
    }
    co_return last;
}
