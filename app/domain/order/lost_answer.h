#pragma once
// An act whose answer never came (`ActOutcome::Unknown`: a cut line, the deadline, a 5xx, a 409) may
// have been done. Rather than a red "check your connection" over a payment the server holds, or a second
// line on the natural retry, the till reads what the act acts on (the order, the cash register) and tells
// the cashier what it found:
// - recorded: the screen shows it (green), and the road goes on as if the answer had come;
// - not recorded: nothing was done, validate again (red);
// - still pending, or the read failed too: to check (no one can say).
// The same act tried again while it is in doubt (`ActsInDoubt`) reads first: done meanwhile (a slow
// server answers after the till stopped waiting), it is not sent a second time.

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

enum class FoundAct { Recorded, NotRecorded, Pending };

// What a road's read of the record finds of its act; nothing when the read itself failed.
using ActReader = std::function<QCoro::Task<std::optional<FoundAct>>()>;

// Reads with `read` and tells the cashier what it found of `what` (the act in the cashier's words:
// "le paiement de 2,50 €"). Gives what was found, Pending when the read failed.
QCoro::Task<FoundAct> settleLostAnswer(QString what, ActReader read);

// The banner's words for what was found of `what` (the text settleLostAnswer shows).
QString lostAnswerText(FoundAct found, const QString& what);

// The acts of one road whose answer never came and that no read has shown done yet, by intent (what
// makes two tries the same act), each with what the road noted of the record before it.
class ActsInDoubt
{
public:
    void remember(const QJsonObject& intent, QJsonValue before = {});
    // What was noted before the act, while it is in doubt.
    std::optional<QJsonValue> before(const QJsonObject& intent) const;
    void forget(const QJsonObject& intent);
    void clear() { m_acts.clear(); }

private:
    QHash<QByteArray, QJsonValue> m_acts;
};

// The "_id" of each record of `records`: what a road held before its act, so that the read after it
// looks only at records that were not there.
QStringList recordIdsOf(const QJsonArray& records);

// A print of a JSON value that two equal values share (map keys sorted): what a road compares.
QByteArray jsonPrint(const QJsonValue& value);
