#include "domain/order/lost_answer.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/log.h"
#include "core/ui_services.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

QString lostAnswerText(FoundAct found, const QString& what)
{
    switch (found) {
    case FoundAct::Recorded:
        return i18n(u"lost_answer.recorded"_s, {{u"what"_s, what}});
    case FoundAct::NotRecorded:
        return i18n(u"lost_answer.not_recorded"_s, {{u"what"_s, what}});
    case FoundAct::Pending:
        break;
    }
    return i18n(u"lost_answer.to_check"_s, {{u"what"_s, what}});
}

QCoro::Task<FoundAct> settleLostAnswer(QString what, ActReader read)
{
    const std::optional<FoundAct> seen = co_await read();
    const FoundAct found = seen.value_or(FoundAct::Pending);
    static const char* const names[] = {"recorded", "not recorded", "to check"};
    pushLog(u"POS: Réponse perdue, lecture"_s, QJsonObject{{u"what"_s, what},
                                                           {u"found"_s, QString::fromLatin1(names[int(found)])},
                                                           {u"read"_s, seen.has_value()}});
    const Argb color = found == FoundAct::Recorded      ? banner_colors::green600
                       : found == FoundAct::NotRecorded ? banner_colors::red
                                                        : banner_colors::redAccent;
    alertBanner(lostAnswerText(found, what), color);
    co_return found;
}

QStringList recordIdsOf(const QJsonArray& records)
{
    QStringList ids;
    for (const QJsonValue& record : records)
        ids.append(record.toObject().value(QStringLiteral("_id")).toString());
    return ids;
}

QByteArray jsonPrint(const QJsonValue& value)
{
    // A map's keys are sorted by QJsonObject: equal values give equal bytes.
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

namespace {
QByteArray digestOf(const QJsonObject& intent)
{
    return QCryptographicHash::hash(jsonPrint(intent), QCryptographicHash::Sha1);
}
} // namespace

void ActsInDoubt::remember(const QJsonObject& intent, QJsonValue before) { m_acts.insert(digestOf(intent), before); }

std::optional<QJsonValue> ActsInDoubt::before(const QJsonObject& intent) const
{
    const auto it = m_acts.constFind(digestOf(intent));
    if (it == m_acts.cend())
        return std::nullopt;
    return it.value();
}

void ActsInDoubt::forget(const QJsonObject& intent) { m_acts.remove(digestOf(intent)); }
