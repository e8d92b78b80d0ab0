#pragma once
// The other outbound channels of the terminal: the card-payment library, the cash drawer, the rear
// camera scanner and the device's system information. Like the printer, each call raises
// MissingPlugin where there is no native side (every desktop) or PlatformError.

#include <QString>

#include <QCoroTask>

#include <optional>

struct NeptingTransactionArgs
{
    QString token;
    QString merchantCode;
    QString merchantTransId; // the payment's id; the terminal hands it back as its private data
    bool isCardPrint = false;
    bool isRefund = false;
    qint64 amountCents = 0;             // sent as a digit text
    std::optional<QString> paymentMode; // "ANCV" or "Alma"
};

struct NeptingCloseCardprintArgs
{
    QString token;
    QString merchantCode;
    QString reservationId;
    QString merchantTransId;
    qint64 amountCents = 0;
};

namespace nepting_channel {

inline const QString kUsb = QStringLiteral("usb");
inline const QString kNetwork = QStringLiteral("network");
inline const QString kReconciliationReport = QStringLiteral("ReconciliationReport");
inline const QString kTerminalSummaryReport = QStringLiteral("TerminalSummaryReport");

// The token comes back later on the inbound channel ("retrieve_nepting_token"). `terminalIp` is sent
// as null when absent.
QCoro::Task<void> login(const QString& merchantCode, const QString& terminalInitType,
                        const std::optional<QString>& terminalIp);
// The result comes back as "result_nepting_transaction" (or "..._refund" for a refund).
QCoro::Task<void> transaction(const NeptingTransactionArgs& args);
// The result comes back as "result_nepting_closing_transaction".
QCoro::Task<void> closeCardprintTransaction(const NeptingCloseCardprintArgs& args);
QCoro::Task<void> reports(const QString& subMessage, const QString& token);

} // namespace nepting_channel

namespace cash_drawer_channel {
QCoro::Task<void> open();
}

namespace scanner_channel {
// The text the rear camera read; empty when the native side answered nothing readable.
QCoro::Task<QString> launchScanner();
} // namespace scanner_channel

namespace system_channel {
inline const QString kSerialNumber = QStringLiteral("SN");
inline const QString kModel = QStringLiteral("MODEL");
// "SN" or "MODEL" of the device.
QCoro::Task<QString> getInfos(const QString& key);
} // namespace system_channel
