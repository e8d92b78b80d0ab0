#include "domain/booking_detail/booking_work.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/http_client.h"
#include "core/net/server_answer.h"
#include "core/numbers.h"
#include "domain/lookups.h"
#include "domain/planning/booking_record.h"
#include "domain/planning/booking_requests.h"

#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString teamNumber(int position) { return i18n(u"booking.team_number"_s, {{u"number"_s, QString::number(position)}}); }

QString teamNameOf(const QJsonValue& record, int position)
{
    const QString name = getInString(record, u"team_name");
    return name.isEmpty() ? teamNumber(position) : name;
}

} // namespace

// ---- game masters ----

QStringList gameMasterIds(const QJsonObject& booking)
{
    QStringList ids;
    for (const QJsonValue& id : getIn(booking, u"game_master", QJsonArray()).toArray())
        if (id.isString())
            ids.append(id.toString());
    return ids;
}

QStringList tickGameMaster(QStringList selection, const QString& id, bool ticked)
{
    if (ticked)
        selection.append(id);
    else
        selection.removeOne(id);
    return selection;
}

QJsonObject withGameMasters(QJsonObject openingMap, const QStringList& ids)
{
    QJsonArray list;
    for (const QString& id : ids)
        list.append(id);
    QJsonObject booking = openingMap.value(u"booking"_s).toObject();
    booking.insert(u"game_master"_s, list);
    openingMap.insert(u"booking"_s, booking);
    return openingMap;
}

// ---- teams ----

TeamsEditor::TeamsEditor(const QJsonObject& booking, const QJsonArray& subBookings)
{
    int position = 0;
    for (const QJsonValue& sub : subBookings) {
        ++position;
        const int players = int(bookingPlayers(getIn(sub, u"room_players", 0)));
        m_entries.append({getInString(sub, u"_id"), teamNameOf(sub, position), players});
        m_currentTotal += players;
    }
    m_booked = int(bookingPlayers(getIn(booking, u"room_players", 0)));
    const QJsonValue room = booking.value(u"room");
    m_minimum = room.isObject() ? int(countOf(getIn(room, u"minimum_players", 0), 0)) : 0;
}

int TeamsEditor::getTotalPlayers() const
{
    int total = 0;
    for (const TeamEntry& entry : m_entries)
        total += entry.players;
    return total;
}

bool TeamsEditor::plus(int index)
{
    if (index < 0 || index >= m_entries.size() || !(m_currentTotal < m_booked))
        return false;
    ++m_entries[index].players;
    m_currentTotal = getTotalPlayers();
    return true;
}

bool TeamsEditor::minus(int index)
{
    if (index < 0 || index >= m_entries.size())
        return false;
    // Kept as it stands: a room whose minimum equals the booked players lets nobody move.
    if (!(m_entries[index].players > 0) || !(m_currentTotal > m_minimum))
        return false;
    --m_entries[index].players;
    m_currentTotal = getTotalPlayers();
    return true;
}

void TeamsEditor::addTeam()
{
    const int n = int(m_entries.size());
    m_entries.append({u"new_"_s + QString::number(n + 1), teamNumber(n + 1), 0});
}

QByteArray TeamsEditor::bodyText() const
{
    // Written by hand: a QJsonObject would sort the keys, and the server takes the teams in the order
    // they come.
    QByteArray text = "{\"subBookings\":{";
    bool first = true;
    for (const TeamEntry& entry : m_entries) {
        if (!first)
            text += ',';
        first = false;
        const QJsonObject value{{u"team_name"_s, entry.name}, {u"room_players"_s, entry.players}};
        const QByteArray key = QJsonDocument(QJsonArray{entry.key}).toJson(QJsonDocument::Compact);
        text += key.mid(1, key.size() - 2) + ':' + QJsonDocument(value).toJson(QJsonDocument::Compact);
    }
    text += "}}";
    return text;
}

// ---- NFC tags ----

bool nfcTeamMode(const QString& tagType) { return tagType == u"team"_s; }

QString NfcEntry::displayName() const
{
    if (kind == Kind::Player)
        return givenName + u' ' + familyName;
    return name;
}

namespace {

struct NfcListBuilder
{
    QList<NfcEntry> entries;
    int nextId = 0;

    void team(const QJsonValue& record, int position)
    {
        NfcEntry entry;
        entry.kind = NfcEntry::Kind::Team;
        entry.playerIndex = position;
        entry.id = ++nextId;
        entry.bookingId = getInString(record, u"_id");
        entry.nfcTag = getInString(record, u"nfc_tag");
        entry.name = teamNameOf(record, position + 1);
        entries.append(entry);
    }

    void players(const QJsonValue& record, int teamNumber)
    {
        const QJsonArray players = getIn(record, u"players", QJsonArray()).toArray();
        const int places = int(bookingPlayers(getIn(record, u"room_players", 0)));
        const QString teamName = teamNumber > 0 ? teamNameOf(record, teamNumber) : QString();
        for (int p = 0; p < places; ++p) {
            NfcEntry entry;
            entry.kind = NfcEntry::Kind::Player;
            entry.playerIndex = p;
            entry.id = ++nextId;
            entry.bookingId = getInString(record, u"_id");
            entry.teamName = teamName;
            const QJsonValue player = p < players.size() ? players.at(p) : QJsonValue();
            if (player.isObject()) {
                const QJsonObject object = player.toObject();
                // As the detail's participants: the account's user, else the account data's (an
                // account without a user would otherwise leave the row without a name).
                const QJsonValue source = getIn(object, u"account.user", QJsonValue()).isObject()
                                              ? getIn(object, u"account.user.name", QJsonObject())
                                              : getIn(object, u"accountData.user.name", QJsonObject());
                entry.nfcTag = getInString(object, u"nfc_tag");
                entry.familyName = getInString(source, u"family_name");
                entry.givenName = getInString(source, u"given_name");
            }
            // A free place, or one recorded only for its tag: the numbered placeholder, as the detail
            // names it (a tag never renames a place).
            if (entry.familyName.isEmpty() && entry.givenName.isEmpty()) {
                entry.familyName = QString::number(p + 1);
                entry.givenName = i18n(u"booking.player"_s);
            }
            entries.append(entry);
        }
    }
};

} // namespace

QList<NfcEntry> buildNfcEntries(const QJsonObject& booking, const QJsonArray& subBookings, bool teamMode)
{
    NfcListBuilder builder;
    if (subBookings.isEmpty()) {
        if (teamMode)
            builder.team(booking, 0);
        else
            builder.players(booking, 0);
        return builder.entries;
    }
    for (int i = 0; i < subBookings.size(); ++i) {
        const QJsonValue sub = subBookings.at(i);
        if (teamMode) {
            builder.team(sub, i);
            continue;
        }
        NfcEntry heading;
        heading.kind = NfcEntry::Kind::Heading;
        heading.id = ++builder.nextId;
        heading.name = teamNameOf(sub, i + 1);
        builder.entries.append(heading);
        builder.players(sub, i + 1);
    }
    return builder.entries;
}

int firstNfcSelection(const QList<NfcEntry>& entries)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].selectable())
            return i;
    return -1;
}

QString nfcTagPath(const NfcEntry& entry, bool teamMode)
{
    if (teamMode)
        return apiPath({u"bookings"_s, entry.bookingId, u"nfc-tag"_s});
    return apiPath({u"bookings"_s, entry.bookingId, u"player"_s, QString::number(entry.playerIndex), u"nfc-tag"_s});
}

NfcTagsModel::NfcTagsModel(const QJsonObject& booking, const QJsonArray& subBookings, bool teamMode, QObject* parent)
    : QObject(parent), m_teamMode(teamMode), m_entries(buildNfcEntries(booking, subBookings, teamMode)),
      m_selected(firstNfcSelection(m_entries))
{}

const NfcEntry* NfcTagsModel::selectedEntry() const
{
    return m_selected >= 0 && m_selected < m_entries.size() ? &m_entries[m_selected] : nullptr;
}

void NfcTagsModel::select(int index)
{
    if (index < 0 || index >= m_entries.size() || !m_entries[index].selectable() || index == m_selected)
        return;
    m_selected = index;
    Q_EMIT changed();
}

int NfcTagsModel::indexOfId(int id) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return i;
    return -1;
}

QCoro::Task<NfcTagsModel::Outcome> NfcTagsModel::scan(QString tag)
{
    const NfcEntry* target = selectedEntry();
    if (!target || tag.isEmpty())
        co_return Outcome::NothingSelected;
    // The target and its address are fixed now: a selection made while the request runs does not
    // move the answer.
    const int targetId = target->id;
    const QString path = nfcTagPath(*target, m_teamMode);
    QPointer<NfcTagsModel> self = this;
    QJsonObject body;
    body.insert(u"nfc_tag"_s, tag);
    const ServerAnswer answer(co_await baseApi().post(path, body));
    if (!answer.arrived())
        co_return Outcome::NoAnswer;
    if (!answer.accepted())
        co_return Outcome::Refused;
    if (self)
        self->recordTag(targetId, tag);
    co_return Outcome::Recorded;
}

void NfcTagsModel::recordTag(int entryId, const QString& tag)
{
    const int index = indexOfId(entryId);
    if (index < 0)
        return;
    m_entries[index].nfcTag = tag;
    Q_EMIT entryChanged(index);
    Q_EMIT changed();
}

QCoro::Task<NfcTagsModel::Outcome> NfcTagsModel::rename(QString name)
{
    const NfcEntry* target = selectedEntry();
    if (!target || !m_teamMode)
        co_return Outcome::NothingSelected;
    const int targetId = target->id;
    const QString bookingId = target->bookingId;
    QPointer<NfcTagsModel> self = this;
    const std::optional<QJsonObject> saved = co_await saveBookingTeamName(bookingId, name);
    const ServerAnswer answer(saved ? std::optional<QJsonValue>(*saved) : std::nullopt);
    if (!answer.arrived())
        co_return Outcome::NoAnswer;
    if (!answer.accepted())
        co_return Outcome::Refused;
    if (self) {
        const int index = self->indexOfId(targetId);
        if (index >= 0) {
            self->m_entries[index].name = name;
            Q_EMIT self->entryChanged(index);
            Q_EMIT self->changed();
        }
    }
    co_return Outcome::Recorded;
}

// ---- session form ----

const QStringList& sessionStatuses()
{
    static const QStringList statuses{u"present"_s, u"briefing"_s, u"in-game"_s, u"debriefing"_s, u"finished"_s};
    return statuses;
}

SessionFormValues sessionFormStart(const QJsonObject& booking)
{
    SessionFormValues values;
    const QJsonValue session = booking.value(u"session");
    values.status = getInString(session, u"status");
    const QJsonValue time = getIn(session, u"time", QJsonValue());
    if (time.isDouble()) {
        const double seconds = time.toDouble();
        values.minutes = QString::number(qint64(std::floor(seconds / 60)));
        values.seconds = QString::number(qint64(std::llround(std::fmod(seconds, 60))));
    }
    const QJsonValue score = getIn(session, u"score", QJsonValue());
    if (score.isDouble())
        values.points = QString::number(std::llround(score.toDouble()));
    else if (score.isString())
        values.points = score.toString();
    values.success = getInBool(session, u"success", false);
    values.ratingGameMaster = getInBool(session, u"rating_game_master", false);
    return values;
}

namespace {

// Up to 6 digits, nothing else.
std::optional<int> digitsOf(const QString& text)
{
    static const QRegularExpression digits(u"^[0-9]{1,6}$"_s);
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

} // namespace

std::optional<QJsonObject> sessionFormBody(const SessionFormValues& values)
{
    QJsonObject body{{u"session.success"_s, values.success},
                     {u"session.rating_game_master"_s, values.ratingGameMaster}};
    struct Field
    {
        const QString& text;
        QString key;
    };
    const Field numbers[] = {{values.points, u"session.score"_s},
                             {values.minutes, u"session.time_minutes"_s},
                             {values.seconds, u"session.time_seconds"_s}};
    for (const Field& field : numbers) {
        if (field.text.isEmpty())
            continue;
        const std::optional<int> number = digitsOf(field.text);
        if (!number)
            return std::nullopt;
        body.insert(field.key, *number);
    }
    if (!values.status.isEmpty())
        body.insert(u"session.status"_s, values.status);
    return body;
}

QJsonObject bookingWithSession(QJsonObject booking, const SessionFormValues& values)
{
    QJsonObject session = booking.value(u"session").toObject();
    session.insert(u"success"_s, values.success);
    session.insert(u"rating_game_master"_s, values.ratingGameMaster);
    if (!values.status.isEmpty())
        session.insert(u"status"_s, values.status);
    if (!values.points.isEmpty())
        session.insert(u"score"_s, values.points.toInt());
    if (!values.minutes.isEmpty() || !values.seconds.isEmpty()) {
        const SessionFormValues before = sessionFormStart(booking);
        const int minutes = (values.minutes.isEmpty() ? before.minutes : values.minutes).toInt();
        const int seconds = (values.seconds.isEmpty() ? before.seconds : values.seconds).toInt();
        session.insert(u"time"_s, minutes * 60 + seconds);
    }
    booking.insert(u"session"_s, session);
    return booking;
}

// ---- pictures ----

std::optional<QJsonObject> attachmentData(const QJsonArray& attachments, const QString& id)
{
    std::optional<QJsonObject> found;
    for (const QJsonValue& attachment : attachments)
        if (attachment.isObject() && getInString(attachment, u"_id") == id)
            found = attachment.toObject();
    return found;
}

PictureRequest pictureRequest(const QString& url, const QUrl& serverBase)
{
    PictureRequest request;
    if (url.isEmpty())
        return request;
    const QUrl address(url + u".pdf"_s);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http"_s && scheme != u"https"_s) || address.host().isEmpty())
        return request;
    request.url = address;
    const bool sameOrigin = scheme == serverBase.scheme().toLower()
                            && address.host().compare(serverBase.host(), Qt::CaseInsensitive) == 0
                            && address.port(scheme == u"https"_s ? 443 : 80)
                                   == serverBase.port(serverBase.scheme() == u"https"_s ? 443 : 80);
    request.kind = sameOrigin ? PictureRequest::Kind::WithToken : PictureRequest::Kind::WithoutToken;
    return request;
}

// ---- requests ----

QCoro::Task<std::optional<QJsonValue>> saveGameMasters(QString bookingId, QStringList ids)
{
    QJsonArray list;
    for (const QString& id : ids)
        list.append(id);
    QJsonObject body;
    body.insert(u"game_master"_s, list);
    const QString path = apiPath({u"bookings"_s, bookingId, u"game-master"_s});
    co_return co_await baseApi().post(path, body);
}

QCoro::Task<std::optional<QJsonValue>> saveTeams(QString bookingId, QByteArray bodyText)
{
    const QString path = apiPath({u"bookings"_s, bookingId, u"teams"_s});
    co_return co_await baseApi().postJsonText(path, std::move(bodyText));
}

QCoro::Task<std::optional<QJsonValue>> saveSessionInformations(QString bookingId, QJsonObject body)
{
    const QString path = apiPath({u"bookings"_s, bookingId, u"session-informations-edit-json"_s});
    co_return co_await baseApi().post(path, body);
}

QCoro::Task<QJsonArray> loadAttachments(QString bookingId)
{
    const QString path = apiPath({u"bookings"_s, bookingId, u"attachments"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    if (!answer)
        co_return QJsonArray();
    co_return getIn(*answer, u"attachments", QJsonArray()).toArray();
}

QCoro::Task<std::optional<QByteArray>> downloadPicture(QString url)
{
    ApiHelper& api = baseApi();
    api.fillHeaders();
    const PictureRequest policy = pictureRequest(url, QUrl(api.baseUrl()));
    if (policy.kind == PictureRequest::Kind::Refused) {
        QJsonObject metadata;
        metadata.insert(u"url"_s, redactUrl(url));
        pushLog(u"picture address refused"_s, metadata);
        co_return std::nullopt;
    }
    HttpRequest request;
    request.absoluteUrl = policy.url;
    request.responseType = ResponseType::Bytes;
    const QMap<QByteArray, QByteArray>& headers = api.headers();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        // The user's token goes to the server's own origin only.
        if (policy.kind == PictureRequest::Kind::WithoutToken
            && it.key().compare("authorization", Qt::CaseInsensitive) == 0)
            continue;
        request.headers.append({it.key(), it.value()});
    }
    const HttpResult result = co_await sendRequest(std::move(request));
    if (!result.ok())
        co_return std::nullopt;
    co_return result.bytes;
}

QCoro::Task<std::optional<QJsonValue>> triggerThanks(QString bookingId)
{
    const QString path = apiPath({u"bookings"_s, bookingId, u"trigger-thanks-json"_s});
    co_return co_await baseApi().post(path, QJsonObject());
}

QCoro::Task<std::optional<QJsonObject>> fetchBookingOrder(QString orderId)
{
    const QString path = apiPath({u"pos"_s, u"orders"_s, orderId, u"fetch"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    if (!answer || !answer->isObject() || !answer->toObject().value(u"order").isObject())
        co_return std::nullopt;
    co_return answer->toObject();
}

QCoro::Task<std::optional<BookingWorkData>> loadBookingWork(QJsonObject booking, bool withAttachments)
{
    const QJsonValue order = booking.value(u"order");
    const QString orderId = order.isString() ? order.toString() : getInString(order, u"_id");
    const std::optional<QJsonObject> answer = co_await fetchBookingOrder(orderId);
    if (!answer)
        co_return std::nullopt;
    BookingWorkData data;
    data.room = getRoom(getIn(booking, u"room"));
    data.order = answer->value(u"order").toObject();
    data.order.insert(u"link_orders"_s, getIn(*answer, u"linkOrders", QJsonArray()));
    data.leftToPay = centsOf(getIn(*answer, u"leftToPay", QJsonValue()), 0);
    data.leftToPayFormatted = getInString(*answer, u"leftToPayFormatted");
    data.alreadyPaidFormatted = getInString(*answer, u"alreadyPaidFormatted");
    if (withAttachments)
        data.attachments = co_await loadAttachments(getInString(booking, u"_id"));
    co_return data;
}
