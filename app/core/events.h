#pragma once
// The event classes of the bus: plain immutable records, every field set by the firer.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

struct SplashScreenStep
{
    QString step;
};
struct CartAddLine
{};
struct CartDuplicateLine
{};
struct CartRemoveLine
{};
struct CartReset
{};
struct CartSave
{
    QJsonArray cartLines;
    QJsonArray orderLines;
    QJsonArray slotLines;
    std::optional<QString> redirectRoute; // nothing: stay on the screen
    // The cart lines as they were validated (with their "__uuid"): a hand-over that stops puts back
    // those the order did not get.
    QJsonArray validatedLines;
};
struct CouponAdd
{};
struct DialogOrderInvoiceClose
{};
struct DialogScanAddVoucher
{
    QString code;
};
struct LoyaltyCardUpdate
{};
struct PaymentAdd
{
    QJsonObject payment;
};
struct PaymentRefundAdd
{};
struct PaymentSended
{};
struct PaymentUpdate
{
    QJsonObject payment;
    std::optional<QString> mode;
};
struct PlanningDialogBookingClose
{};
struct ScanAddProduct
{
    QJsonObject product;
};
struct ScanNfc
{
    QString uid;
};
struct ScanResult
{
    QString code;
};
struct SocketIoOrderEvents
{};
struct SocketIoBookingEvents
{};
struct MethodChannelResponseToken
{};
struct MethodChannelResponseTransaction
{
    QJsonObject result;
};
struct MethodChannelResponseClosingTransaction
{
    QJsonObject result;
};
struct MethodChannelResponseTransactionRefund
{
    QJsonObject result;
};
