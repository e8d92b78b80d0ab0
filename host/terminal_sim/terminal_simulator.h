#pragma once
// A stand-in for the native side of a payment terminal: it answers the app's outbound platform
// channels (printer, card terminal, customer display, cash drawer, scanner, system information) and
// calls the app back on the inbound ones, as the terminal's own code would. Every call is recorded,
// and the printer, display and drawer calls are written to a journal file of JSON lines.
//
// Tests install it in-process; the `pos` program installs one for `--device <model>`.

#include <QFile>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QCoroTask>

#include <chrono>
#include <optional>

struct TerminalSimulatorOptions
{
    QString model = QStringLiteral("A920"); // "A920", "E800", "MOBILE" or "TABLET"
    QString serial;                         // empty: the model's demo serial number
    QString journalPath;                    // empty: no journal file
    // Virtual devices (phones, tablets) see a card terminal plugged in on USB.
    bool usbTerminal = true;
    // How many of the latest calls `calls()` keeps; 0: every call (tests read them all). A till left
    // running for a day would otherwise keep every receipt it printed.
    int keptCalls = 0;
};

class TerminalSimulator : public QObject
{
    Q_OBJECT
public:
    // NotFinal: the terminal answers a result that is not final ("GLOBAL_STATUS" "9").
    enum class Outcome { Approved, Refused, Abandoned, NoAnswer, NotFinal };

    struct Call
    {
        QString channel; // the channel's last segment: "printer", "nepting", ...
        QString method;
        QJsonValue arguments;
    };

    static bool isSupportedModel(const QString& model);
    static QString defaultSerial(const QString& model);
    // True for the models whose serial marks a device without terminal hardware.
    static bool isVirtualModel(const QString& model);

    explicit TerminalSimulator(TerminalSimulatorOptions options, QObject* parent = nullptr);
    ~TerminalSimulator() override;

    // Registers (or removes) the native side of the six outbound channels on the app's messenger.
    void install();
    void uninstall();

    const QString& model() const { return m_options.model; }
    const QString& serial() const { return m_serial; }

    // "getPrinterStatus" answers these in turn, then repeats the last one. Default: "Success".
    void setPrinterStatuses(QStringList answers);
    // The token sent back after "login"; nothing: the terminal never answers the login.
    void setLoginToken(std::optional<QString> token) { m_loginToken = std::move(token); }
    // How transactions, refunds, closings and reports end.
    void setOutcome(Outcome outcome) { m_outcome = outcome; }
    // The text the rear camera reads on "launchScanner".
    void setScanAnswer(QString code) { m_scanAnswer = std::move(code); }
    // Every transaction result is sent twice (as a terminal does when its first call is not acknowledged).
    void setSendTwice(bool twice) { m_sendTwice = twice; }
    // Delay before a terminal result or token is sent back (the terminal's own screens).
    void setAnswerDelay(std::chrono::milliseconds delay) { m_answerDelay = delay; }
    // How long the printer takes to answer a print (a receipt takes a moment to come out).
    void setPrintDelay(std::chrono::milliseconds delay) { m_printDelay = delay; }

    // Hardware events from the terminal: a scanned code, the screen switched off.
    QCoro::Task<void> injectScan(QString code);
    QCoro::Task<void> injectScreenOff();
    // Any inbound terminal call, for the cases the outcomes above do not cover.
    QCoro::Task<void> sendNeptingCall(QString method, QVariant argument);

    const QList<Call>& calls() const { return m_calls; }
    QList<Call> calls(const QString& channel, const QString& method = QString()) const;
    int printerStatusRequests() const { return m_statusRequests; }
    void clearCalls();

Q_SIGNALS:
    void called(const QString& channel, const QString& method);

private:
    QCoro::Task<QVariant> answer(QString channel, QString method, QVariant arguments);
    QVariant answerNepting(const QString& method, const QJsonObject& arguments);
    QJsonObject transactionResult(const QJsonObject& arguments, bool approved) const;
    void sendLater(QString method, QVariant argument);
    void record(const QString& channel, const QString& method, const QVariant& arguments);

    TerminalSimulatorOptions m_options;
    QString m_serial;
    QFile m_journal;
    QList<Call> m_calls;
    QStringList m_printerStatuses{QStringLiteral("Success")};
    int m_statusRequests = 0;
    std::optional<QString> m_loginToken;
    Outcome m_outcome = Outcome::Approved;
    QString m_scanAnswer = QStringLiteral("3760123456789");
    std::chrono::milliseconds m_answerDelay{0};
    std::chrono::milliseconds m_printDelay{0};
    bool m_sendTwice = false;
    bool m_installed = false;
    bool m_ownsUsbLister = false;
};

// For the `pos` program: makes the app run as the given terminal (platform profile of a terminal,
// native side answered by a simulator that lives as long as the application). Settings may come from
// the environment: POS_SIM_PRINTER_STATUS, POS_SIM_OUTCOME ("approved", "refused", "abandoned",
// "none", "notfinal"), POS_SIM_SEND_TWICE ("1"), POS_SIM_LOGIN_TOKEN ("none": never answer),
// POS_SIM_SCAN. False for an unknown model.
bool installTerminalSimulator(const QString& model, const QString& serial, const QString& journalPath);
// The calls the program's simulator keeps (its journal file has them all).
inline constexpr int kProgramKeptCalls = 200;
