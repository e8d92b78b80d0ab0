#pragma once
// Named method channels over the process-wide messenger, with the standard method codec.
//
// The app's channel objects (side App) call the host with `invokeMethod` and answer the host's calls
// through `setMethodCallHandler`. The host (terminal simulator, launcher, tests) holds the same names
// with side Host: its handlers answer the app's calls and its `invokeMethod` calls the app.

#include "core/channels/binary_messenger.h"
#include "core/channels/channel_errors.h"
#include "core/channels/standard_codec.h"

#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <functional>

namespace channels {
inline constexpr char kPrefix[] = "io.brackwell.io_brackwell_pos";

// Calls from the app to native code.
inline const QString kPrinter = QStringLiteral("io.brackwell.io_brackwell_pos/printer");
inline const QString kNepting = QStringLiteral("io.brackwell.io_brackwell_pos/nepting");
inline const QString kDisplayManager = QStringLiteral("io.brackwell.io_brackwell_pos/display_manager");
inline const QString kCashDrawer = QStringLiteral("io.brackwell.io_brackwell_pos/cash_drawer");
inline const QString kScanner = QStringLiteral("io.brackwell.io_brackwell_pos/scanner");
inline const QString kSystem = QStringLiteral("io.brackwell.io_brackwell_pos/system");

// Calls from native code to the app.
inline const QString kFlutterNepting = QStringLiteral("io.brackwell.io_brackwell_pos/flutter_nepting");
inline const QString kFlutterHardware = QStringLiteral("io.brackwell.io_brackwell_pos/flutter_hardware");
inline const QString kFlutterBarcodeScan = QStringLiteral("io.brackwell.io_brackwell_pos/flutter_barcode_scan");
} // namespace channels

class MethodChannel
{
public:
    enum class Side { App, Host };
    // Answers a call; throw PlatformError for an error reply, MissingPlugin for "not implemented".
    using MethodCallHandler = std::function<QCoro::Task<QVariant>(const MethodCall&)>;

    explicit MethodChannel(QString name, Side side = Side::App) : m_name(std::move(name)), m_side(side) {}

    const QString& name() const { return m_name; }
    Side side() const { return m_side; }

    // Calls `method` on the other side and returns its result. Throws MissingPlugin when nothing
    // answered or the answer is empty, PlatformError when the answer is an error (or is not a readable
    // envelope), CodecError when the arguments cannot be encoded.
    QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = QVariant()) const;
    // The same with JSON arguments and result, for callers that hold records.
    QCoro::Task<QJsonValue> invokeJson(QString method, QJsonValue arguments = QJsonValue()) const;

    // Sets (or, with an empty handler, removes) this side's handler of calls coming from the other side.
    void setMethodCallHandler(MethodCallHandler handler) const;

private:
    QString m_name;
    Side m_side;
};

// The app's channel objects, one per name.
const MethodChannel& methodChannelPrinter();
const MethodChannel& methodChannelNepting();
const MethodChannel& methodChannelDisplayManager();
const MethodChannel& methodChannelCashDrawer();
const MethodChannel& methodChannelScanner();
const MethodChannel& methodChannelSystem();
const MethodChannel& methodChannelFlutterNepting();
const MethodChannel& methodChannelFlutterHardware();
const MethodChannel& methodChannelFlutterBarcodeScan();
