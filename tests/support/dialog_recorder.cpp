#include "support/dialog_recorder.h"

#include <QCoroTimer>

#include <chrono>

using namespace std::chrono_literals;

RecordingDomainDialogs::RecordingDomainDialogs()
{
    DomainDialogs& dialogs = domainDialogs();
    dialogs.paymentStatus = [this, alive = m_alive](bool success, QString message) -> QCoro::Task<void> {
        record({QStringLiteral("payment_status"), QJsonObject{{"success", success}, {"message", message}}});
        m_statusOpen = true;
        // Real time, not the app's clock: the tests move the app's clock while the dialog is open.
        while (*alive && holdPaymentStatus && !m_statusClosed)
            co_await QCoro::sleepFor(5ms);
        if (*alive) {
            m_statusOpen = false;
            m_statusClosed = false;
        }
    };
    dialogs.finishAction = [this](QString action) -> QCoro::Task<FinishChoice> {
        record({QStringLiteral("finish"), QJsonObject{{"action", action}}});
        co_return finishAnswer;
    };
    dialogs.refund = [this](QString step) -> QCoro::Task<QJsonValue> {
        record({QStringLiteral("refund"), QJsonObject{{"step", step}}});
        co_return refundAnswer;
    };
    dialogs.addProduct = [this](QJsonObject product, bool phoneSheet) -> QCoro::Task<bool> {
        record({QStringLiteral("add_product"), QJsonObject{{"product", product}, {"phoneSheet", phoneSheet}}});
        co_return wizardAnswer;
    };
    dialogs.addOffers = [this](QJsonObject room, QJsonObject product) -> QCoro::Task<bool> {
        record({QStringLiteral("add_offers"), QJsonObject{{"room", room}, {"product", product}}});
        co_return wizardAnswer;
    };
    dialogs.addSlot = [this](QJsonObject room, bool phoneSheet) -> QCoro::Task<bool> {
        record({QStringLiteral("add_slot"), QJsonObject{{"room", room}, {"phoneSheet", phoneSheet}}});
        co_return wizardAnswer;
    };
}

RecordingDomainDialogs::~RecordingDomainDialogs()
{
    *m_alive = false;
    domainDialogs() = DomainDialogs();
}

QStringList RecordingDomainDialogs::kinds() const
{
    QStringList out;
    for (const OpenedDialog& dialog : opened)
        out << dialog.kind;
    return out;
}

void RecordingDomainDialogs::record(OpenedDialog dialog)
{
    opened.append(dialog);
    if (onOpen)
        onOpen(dialog);
}
