#pragma once
// A stand-in for the dialogs domain code opens: registers itself in the domain's dialog interface,
// records every dialog asked for (with what it was told and what the boxes held at that moment),
// and answers with scripted choices. The sandbox resets the interface when the test ends.

#include "domain/domain_dialogs.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct OpenedDialog
{
    QString kind;     // "payment_status", "finish", "refund", "add_product", "add_offers" or "add_slot"
    QJsonObject told; // {"success", "message"}, {"action"}, {"step"}, {"product", "phoneSheet"},
                      // {"room", "product"} or {"room", "phoneSheet"}
};

class RecordingDomainDialogs
{
public:
    RecordingDomainDialogs();
    ~RecordingDomainDialogs();
    RecordingDomainDialogs(const RecordingDomainDialogs&) = delete;
    RecordingDomainDialogs& operator=(const RecordingDomainDialogs&) = delete;

    // The kinds opened, in order.
    QStringList kinds() const;
    QList<OpenedDialog> opened;

    FinishChoice finishAnswer = FinishChoice::Stay;
    QJsonValue refundAnswer = QJsonObject{{"refunded", true}};
    // What the add-product, offers and add-slot wizards report: lines added or not.
    bool wizardAnswer = false;
    // While true, the payment-status dialog stays open until `closePaymentStatus()`.
    bool holdPaymentStatus = false;
    void closePaymentStatus() { m_statusClosed = true; }
    bool paymentStatusOpen() const { return m_statusOpen; }

    // Runs when a dialog opens, before it answers (a test looks at the boxes or routes then).
    std::function<void(const OpenedDialog&)> onOpen;

private:
    void record(OpenedDialog dialog);

    bool m_statusClosed = false;
    bool m_statusOpen = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
