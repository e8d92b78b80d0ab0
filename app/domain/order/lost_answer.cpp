#include "domain/order/lost_answer.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/log.h"
#include "core/ui_services.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

QString agreementOf(const QString& what) { return what.startsWith(u"la "_s) ? u"e"_s : QString(); }

QString lostAnswerText(FoundAct found, const QString& what)
{
    const QString e = agreementOf(what);
    switch (found) {
    case FoundAct::Recorded:
        return i18n(u"lost_answer.recorded"_s, {{u"what"_s, what}, {u"e"_s, e}});
    case FoundAct::NotYet:
        return i18n(u"lost_answer.not_yet"_s, {{u"what"_s, what}, {u"e"_s, e}});
    case FoundAct::Unread:
        break;
    }
    return i18n(u"lost_answer.unread"_s, {{u"what"_s, what}, {u"e"_s, e}});
}

void tellLostAnswer(FoundAct found, const QString& what)
{
    static const char* const names[] = {"recorded", "not there yet", "read failed"};
    pushLog(u"POS: Réponse perdue, lecture"_s,
            QJsonObject{{u"what"_s, what}, {u"found"_s, QString::fromLatin1(names[int(found)])}});
    alertBanner(lostAnswerText(found, what),
                found == FoundAct::Recorded ? banner_colors::green600 : banner_colors::redAccent);
}

QByteArray jsonPrint(const QJsonValue& value)
{
    // A map's keys are sorted by QJsonObject: equal values give equal bytes.
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}
