#pragma once
// The terminal's receipt printer, reached over its platform channel. Each method fixes the argument
// keys the native side reads, so callers hand over values and never spell a key themselves. Every call
// raises MissingPlugin (no native side, as on a desktop) or PlatformError; callers decide what to swallow.

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <QCoroTask>

#include <optional>
#include <utility>

struct PrintOrderLinesArgs
{
    QString serialNumber;
    QString deviceModel;
    QJsonValue order;
    QString customerName;
    QString nowDateTime;
    QJsonValue groupUUIDS;
};

struct PrintOrderLinesPickUpLaterArgs
{
    QJsonValue order;
    QString serialNumber;
    QString deviceModel;
    QJsonValue lines;
    QString nowDateTime;
    QString customerName;
};

struct PrintQrcodeArgs
{
    QJsonValue order;
    QString qrCode;
    QString deviceModel;
    QJsonValue organization;
};

struct PrintXTicketArgs
{
    QString nowDateTime;
    QJsonValue amountByMode;
    QJsonValue amountByProviders;
    QJsonValue organization;
    QString deviceModel;
    QString accountName;
    // Sent only by the variant of the X ticket that groups its amounts.
    std::optional<QJsonValue> groupByMode;
    // By provider, a payment without "provider" under no provider at all (a null key on the channel).
    std::optional<QList<std::pair<std::optional<QString>, QJsonValue>>> groupByProviders;
};

struct PrintLocationAmountsArgs
{
    QJsonValue payments;
    QString observations;
    QString nowDateTime;
    QJsonValue organization;
};

namespace printer_channel {

// Connects a printer of another brand than the built-in one (name, connection, address of the device record).
QCoro::Task<void> init(const QString& name, const QString& connection, const QString& address);
// The printer's own answer, a text containing "Success" when it is ready; anything else is handed back
// as it came so that `checkPrinterStatus` can tell a text from garbage.
QCoro::Task<QVariant> getPrinterStatus();
// One document, built by the sender: {"deviceModel", "ticketData"} for a terminal receipt,
// {"deviceModel", "varivaraveriDodido"} for a gateway receipt, or a proof's larger map.
QCoro::Task<void> print(const QVariantMap& document);
// A terminal receipt, the common case of `print`.
QCoro::Task<void> printReceipt(const QString& deviceModel, const QString& ticketData);
QCoro::Task<void> printOrderLines(const PrintOrderLinesArgs& args);
QCoro::Task<void> printOrderLinesPickUpLater(const PrintOrderLinesPickUpLaterArgs& args);
QCoro::Task<void> printQrcode(const PrintQrcodeArgs& args);
QCoro::Task<void> printTicketData(const QString& ticket);
QCoro::Task<void> printXTicket(const PrintXTicketArgs& args);
QCoro::Task<void> printLocationAmounts(const PrintLocationAmountsArgs& args);

} // namespace printer_channel
