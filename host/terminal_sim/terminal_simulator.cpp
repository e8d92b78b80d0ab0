#include "terminal_sim/terminal_simulator.h"

#include "core/channels/method_channel.h"
#include "core/log.h"
#include "core/platform.h"
#include "core/task.h"
#include "domain/terminal_login.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>

#include <QCoroTimer>

Q_LOGGING_CATEGORY(lcTerminalSim, "pos.terminal_sim")

namespace {

struct ChannelName
{
    const QString* full;
    const char* shortName;
};

const ChannelName kOutbound[] = {
    {&channels::kPrinter, "printer"},
    {&channels::kNepting, "nepting"},
    {&channels::kDisplayManager, "display_manager"},
    {&channels::kCashDrawer, "cash_drawer"},
    {&channels::kScanner, "scanner"},
    {&channels::kSystem, "system"},
};

// What goes into the journal: documents and images are summed up by their size, secrets are masked.
QJsonValue journalValue(const QVariant& value, const QString& key = QString())
{
    if (!key.isEmpty() && isSecretKey(key))
        return QStringLiteral("***");
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("<%1 bytes>").arg(value.toByteArray().size());
    if (value.typeId() == QMetaType::QVariantMap) {
        QJsonObject out;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            out.insert(it.key(), journalValue(it.value(), it.key()));
        return out;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QJsonArray out;
        for (const QVariant& item : value.toList())
            out.append(journalValue(item));
        return out;
    }
    return variantToJson(value);
}

QString receipt(const QString& who, const QJsonObject& arguments, const QString& status)
{
    const qint64 cents = arguments.value(QStringLiteral("amount")).toString().toLongLong();
    // The card number is printed masked, as on any card receipt.
    return QStringLiteral("%1\nTRANSACTION %2\nCARTE **** **** **** 4242\nMONTANT %3.%4 EUR\n%5")
        .arg(who, arguments.value(QStringLiteral("merchantTransId")).toString())
        .arg(cents / 100)
        .arg(cents % 100, 2, 10, QLatin1Char('0'))
        .arg(status);
}

} // namespace

bool TerminalSimulator::isSupportedModel(const QString& model)
{
    return model == u"A920" || model == u"E800" || model == u"MOBILE" || model == u"TABLET";
}

bool TerminalSimulator::isVirtualModel(const QString& model) { return model == u"MOBILE" || model == u"TABLET"; }

QString TerminalSimulator::defaultSerial(const QString& model)
{
    // The demo back-end knows these devices.
    if (model == u"A920")
        return QStringLiteral("A920SERIAL01");
    if (model == u"E800")
        return QStringLiteral("E800SERIAL01");
    return QStringLiteral("VIRTUALDEVICE");
}

TerminalSimulator::TerminalSimulator(TerminalSimulatorOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
    m_serial = m_options.serial.isEmpty() ? defaultSerial(m_options.model) : m_options.serial;
    m_loginToken = QStringLiteral("sim-token-") + m_serial;
    if (!m_options.journalPath.isEmpty()) {
        m_journal.setFileName(m_options.journalPath);
        if (!m_journal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            qCWarning(lcTerminalSim) << "cannot open the journal" << m_options.journalPath;
    }
}

TerminalSimulator::~TerminalSimulator() { uninstall(); }

void TerminalSimulator::install()
{
    if (m_installed)
        return;
    m_installed = true;
    for (const ChannelName& channel : kOutbound) {
        const QString shortName = QString::fromLatin1(channel.shortName);
        MethodChannel(*channel.full, MethodChannel::Side::Host)
            .setMethodCallHandler([this, shortName](const MethodCall& call) {
                return answer(shortName, call.method, call.arguments.toVariant());
            });
    }
    if (isVirtualModel(m_options.model) && m_options.usbTerminal && !neptingLoginEnvironment().listUsbDevices) {
        neptingLoginEnvironment().listUsbDevices = [] {
            return QList<UsbSerialDevice>{{QStringLiteral("Q25"), QStringLiteral("PAX")}};
        };
        m_ownsUsbLister = true;
    }
}

void TerminalSimulator::uninstall()
{
    if (!m_installed)
        return;
    m_installed = false;
    for (const ChannelName& channel : kOutbound)
        MethodChannel(*channel.full, MethodChannel::Side::Host).setMethodCallHandler({});
    if (m_ownsUsbLister) {
        neptingLoginEnvironment().listUsbDevices = {};
        m_ownsUsbLister = false;
    }
}

void TerminalSimulator::setPrinterStatuses(QStringList answers)
{
    m_printerStatuses = answers.isEmpty() ? QStringList{QStringLiteral("Success")} : std::move(answers);
    m_statusRequests = 0;
}

void TerminalSimulator::clearCalls()
{
    m_calls.clear();
    m_statusRequests = 0;
}

QList<TerminalSimulator::Call> TerminalSimulator::calls(const QString& channel, const QString& method) const
{
    QList<Call> out;
    for (const Call& call : m_calls)
        if (call.channel == channel && (method.isEmpty() || call.method == method))
            out.append(call);
    return out;
}

void TerminalSimulator::record(const QString& channel, const QString& method, const QVariant& arguments)
{
    const QJsonValue args = journalValue(arguments);
    m_calls.append({channel, method, args});
    if (m_options.keptCalls > 0 && m_calls.size() > m_options.keptCalls)
        m_calls.removeFirst();
    // The journal keeps what a person at the till would see or hear happen.
    const bool journaled = channel == u"printer" || channel == u"display_manager" || channel == u"cash_drawer";
    if (journaled && m_journal.isOpen()) {
        const QJsonObject line{{QStringLiteral("channel"), channel},
                               {QStringLiteral("method"), method},
                               {QStringLiteral("arguments"), args}};
        m_journal.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        m_journal.flush();
    }
    Q_EMIT called(channel, method);
}

QCoro::Task<QVariant> TerminalSimulator::answer(QString channel, QString method, QVariant arguments)
{
    record(channel, method, arguments);
    const QJsonObject args = variantToJson(arguments).toObject();

    if (channel == u"system") {
        if (method != u"getInfos")
            throw MissingPlugin(channel, method);
        const QString key = args.value(QStringLiteral("key")).toString();
        if (key == u"SN")
            co_return m_serial;
        if (key == u"MODEL")
            co_return m_options.model;
        throw PlatformError(QStringLiteral("UNKNOWN_KEY"), QStringLiteral("unknown key ") + key);
    }
    if (channel == u"printer") {
        if (method == u"getPrinterStatus") {
            const int index = qMin(m_statusRequests, int(m_printerStatuses.size()) - 1);
            ++m_statusRequests;
            co_return m_printerStatuses.at(index);
        }
        static const QStringList printing{QStringLiteral("init"),
                                          QStringLiteral("print"),
                                          QStringLiteral("print_order_lines"),
                                          QStringLiteral("print_order_lines_pick_up_later"),
                                          QStringLiteral("print_qrcode"),
                                          QStringLiteral("print_ticket_data"),
                                          QStringLiteral("print_x_ticket"),
                                          QStringLiteral("print_location_amounts")};
        if (!printing.contains(method))
            throw MissingPlugin(channel, method);
        if (m_printDelay.count() > 0 && method != u"init")
            co_await QCoro::sleepFor(m_printDelay);
        co_return QVariant();
    }
    if (channel == u"display_manager" || channel == u"cash_drawer")
        co_return QVariant();
    if (channel == u"scanner") {
        if (method != u"launchScanner")
            throw MissingPlugin(channel, method);
        co_return m_scanAnswer;
    }
    if (channel == u"nepting")
        co_return answerNepting(method, args);
    throw MissingPlugin(channel, method);
}

QJsonObject TerminalSimulator::transactionResult(const QJsonObject& args, bool approved) const
{
    const QString id = args.value(QStringLiteral("merchantTransId")).toString();
    const bool notFinal = m_outcome == Outcome::NotFinal;
    const QString status = notFinal   ? QStringLiteral("EN COURS")
                           : approved ? QStringLiteral("ACCEPTE")
                                      : QStringLiteral("REFUSE");
    QJsonObject result{
        {QStringLiteral("MERCHANT_TRANS_ID"), id},
        {QStringLiteral("MERCHANT_TRS_ID"), id},
        {QStringLiteral("MERCHANT_PRIVATE_DATA"), id},
        {QStringLiteral("GLOBAL_STATUS"), notFinal   ? QStringLiteral("9")
                                          : approved ? QStringLiteral("1")
                                                     : QStringLiteral("3")},
        {QStringLiteral("EXTENDED_RESULT_TEXT"),
         approved ? QStringLiteral("00 Transaction acceptee") : QStringLiteral("05 Transaction refusee")},
        {QStringLiteral("POS_FINAL_AMOUNT"),
         approved ? args.value(QStringLiteral("amount")).toString() : QStringLiteral("0")},
        {QStringLiteral("SCHEME"), args.value(QStringLiteral("paymentMode")).toString() == u"ANCV"
                                       ? QStringLiteral("Cheque-Vacances")
                                       : QStringLiteral("VISA")},
        {QStringLiteral("HOLDER_TICKET"), receipt(QStringLiteral("TICKET CLIENT"), args, status)},
        {QStringLiteral("MERCHANT_TICKET"), receipt(QStringLiteral("TICKET COMMERCANT"), args, status)},
    };
    if (args.value(QStringLiteral("isCardPrint")).toBool() && approved)
        result.insert(QStringLiteral("RESERVATION_ID"), QStringLiteral("RES-") + id);
    return result;
}

QVariant TerminalSimulator::answerNepting(const QString& method, const QJsonObject& args)
{
    if (method == u"login") {
        if (m_loginToken)
            sendLater(QStringLiteral("retrieve_nepting_token"), *m_loginToken);
        return QVariant();
    }
    if (method == u"transaction") {
        const bool refund = args.value(QStringLiteral("isRefund")).toBool();
        const QString resultMethod =
            refund ? QStringLiteral("result_nepting_transaction_refund") : QStringLiteral("result_nepting_transaction");
        switch (m_outcome) {
        case Outcome::Approved:
        case Outcome::Refused:
        case Outcome::NotFinal: {
            const QVariant result(transactionResult(args, m_outcome != Outcome::Refused));
            sendLater(resultMethod, result);
            if (m_sendTwice)
                sendLater(resultMethod, result);
            break;
        }
        case Outcome::Abandoned:
            // The terminal gave up (cancelled on its keypad, card removed): no transaction id.
            sendLater(resultMethod, QVariantMap{{QStringLiteral("GLOBAL_STATUS"), QStringLiteral("2")},
                                                {QStringLiteral("EXTENDED_RESULT_TEXT"),
                                                 QStringLiteral("30 Transaction abandonnee")}});
            break;
        case Outcome::NoAnswer:
            break;
        }
        return QVariant();
    }
    if (method == u"close_cardprint_transaction") {
        if (m_outcome == Outcome::NoAnswer)
            return QVariant();
        const bool approved = m_outcome == Outcome::Approved;
        const QVariantMap result{
            {QStringLiteral("MERCHANT_TRANS_ID"), args.value(QStringLiteral("merchantTransId")).toString()},
            {QStringLiteral("MERCHANT_PRIVATE_DATA"), args.value(QStringLiteral("merchantTransId")).toString()},
            {QStringLiteral("RESERVATION_ID"), args.value(QStringLiteral("reservationId")).toString()},
            {QStringLiteral("GLOBAL_STATUS"), approved ? QStringLiteral("1") : QStringLiteral("3")},
            {QStringLiteral("POS_FINAL_AMOUNT"),
             approved ? args.value(QStringLiteral("amount")).toString() : QStringLiteral("0")},
        };
        sendLater(QStringLiteral("result_nepting_closing_transaction"), result);
        return QVariant();
    }
    if (method == u"reports") {
        if (m_outcome == Outcome::Refused || m_outcome == Outcome::Abandoned)
            throw PlatformError(QStringLiteral("REPORT_FAILED"), QStringLiteral("the terminal refused the report"));
        if (m_outcome == Outcome::NoAnswer)
            return QVariant();
        // The report comes back later as a terminal result without merchant ids, its text as the
        // holder's ticket.
        const QString subMessage = args.value(QStringLiteral("sub_message")).toString();
        const QVariantMap result{
            {QStringLiteral("HOLDER_TICKET"),
             QStringLiteral("%1\nTERMINAL %2\nAUCUNE ANOMALIE").arg(subMessage, m_serial)},
            {QStringLiteral("EXTENDED_RESULT_TEXT"), QStringLiteral("00 %1").arg(subMessage)},
        };
        sendLater(QStringLiteral("result_nepting_transaction"), result);
        if (m_sendTwice)
            sendLater(QStringLiteral("result_nepting_transaction"), result);
        return QVariant();
    }
    throw MissingPlugin(channels::kNepting, method);
}

void TerminalSimulator::sendLater(QString method, QVariant argument)
{
    QTimer::singleShot(m_answerDelay, this, [this, method, argument] {
        fireAndForget(sendNeptingCall(method, argument), "terminal simulator callback");
    });
}

QCoro::Task<void> TerminalSimulator::sendNeptingCall(QString method, QVariant argument)
{
    try {
        co_await MethodChannel(channels::kFlutterNepting, MethodChannel::Side::Host).invokeMethod(method, argument);
    } catch (const std::exception& e) {
        // As on a terminal: nobody listening yet is not the library's problem.
        qCDebug(lcTerminalSim) << method << "not delivered:" << e.what();
    }
}

QCoro::Task<void> TerminalSimulator::injectScan(QString code)
{
    try {
        co_await MethodChannel(channels::kFlutterBarcodeScan, MethodChannel::Side::Host)
            .invokeMethod(QStringLiteral("scan_result"), code);
    } catch (const std::exception& e) {
        qCDebug(lcTerminalSim) << "scan not delivered:" << e.what();
    }
}

QCoro::Task<void> TerminalSimulator::injectScreenOff()
{
    try {
        co_await MethodChannel(channels::kFlutterHardware, MethodChannel::Side::Host)
            .invokeMethod(QStringLiteral("screen_off"));
    } catch (const std::exception& e) {
        qCDebug(lcTerminalSim) << "screen_off not delivered:" << e.what();
    }
}

bool installTerminalSimulator(const QString& model, const QString& serial, const QString& journalPath)
{
    if (!TerminalSimulator::isSupportedModel(model))
        return false;

    PlatformProfile profile = platform().profile();
    profile.desktop = false;
    profile.brand = TerminalSimulator::isVirtualModel(model) ? QStringLiteral("Generic") : QStringLiteral("PAX");
    // The Android release the simulated terminals run (what a terminal reports in its metadata).
    profile.osVersion = QStringLiteral("10");
    platform().setProfile(profile);

    TerminalSimulatorOptions options;
    options.model = model;
    options.serial = serial;
    options.journalPath = journalPath;
    options.keptCalls = kProgramKeptCalls;
    auto* simulator = new TerminalSimulator(options, QCoreApplication::instance());

    if (qEnvironmentVariableIsSet("POS_SIM_PRINTER_STATUS"))
        simulator->setPrinterStatuses({qEnvironmentVariable("POS_SIM_PRINTER_STATUS")});
    const QString outcome = qEnvironmentVariable("POS_SIM_OUTCOME");
    if (outcome == u"refused")
        simulator->setOutcome(TerminalSimulator::Outcome::Refused);
    else if (outcome == u"abandoned")
        simulator->setOutcome(TerminalSimulator::Outcome::Abandoned);
    else if (outcome == u"none")
        simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
    else if (outcome == u"notfinal")
        simulator->setOutcome(TerminalSimulator::Outcome::NotFinal);
    simulator->setSendTwice(qEnvironmentVariable("POS_SIM_SEND_TWICE") == u"1");
    if (qEnvironmentVariableIsSet("POS_SIM_LOGIN_TOKEN")) {
        const QString token = qEnvironmentVariable("POS_SIM_LOGIN_TOKEN");
        simulator->setLoginToken(token == u"none" ? std::nullopt : std::optional<QString>(token));
    }
    if (qEnvironmentVariableIsSet("POS_SIM_SCAN"))
        simulator->setScanAnswer(qEnvironmentVariable("POS_SIM_SCAN"));
    simulator->install();
    return true;
}
