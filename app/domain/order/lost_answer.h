#pragma once
// The cashier's words for an act whose answer never came (acts_in_doubt.h keeps such acts and settles
// them): what the read after it found.

#include <QByteArray>
#include <QJsonValue>
#include <QString>

enum class FoundAct {
    Recorded, // the read shows it: done, as if the answer had come
    NotYet,   // the read does not show it: it may still land, to check
    Unread,   // the read failed: no one can say, to check (nothing sent)
};

// The banner's words for what was found of `what` (the act in the cashier's words: "le paiement de
// 2,50 €").
QString lostAnswerText(FoundAct found, const QString& what);
// Shows them (green when recorded, else the to-check colour) and logs what was found.
void tellLostAnswer(FoundAct found, const QString& what);

// The agreement of the words said of `what` in the catalogue's "{e}": "e" where the act is named by a
// feminine noun ("la remise"), which only French marks.
QString agreementOf(const QString& what);

// A print of a JSON value that two equal values share (map keys sorted): what a road compares.
QByteArray jsonPrint(const QJsonValue& value);
