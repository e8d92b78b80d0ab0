#pragma once
// The work staff do on a booking from the large booked-event dialog, without widgets: the game
// masters' selection, the split of players among teams, the NFC entries and their scans, the session
// form's values and body, and the pictures (which one is chosen, where its document is fetched from).
// Each model starts from the booking as the detail last loaded it and edits its own copy, except the
// game masters' selection, which lives in the booked-event dialog's own booking record; the views draw
// what the models give and call their actions.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <optional>

// ---- game masters ----

// The booking's "game_master" ids, in order (texts only; an absent list is empty).
QStringList gameMasterIds(const QJsonObject& booking);
// A tick appends the id; an untick removes its first occurrence. Other ids stay where they are.
QStringList tickGameMaster(QStringList selection, const QString& id, bool ticked);
// The booked-event dialog's opening map ("booking", "startTime") with its booking's "game_master"
// made `ids`. The dialog keeps every tick there, saved or not, so its next game-master dialog starts
// from the last selection.
QJsonObject withGameMasters(QJsonObject openingMap, const QStringList& ids);

// ---- teams ----

struct TeamEntry
{
    QString key; // the sub-booking's "_id", or "new_<n>" for a team added here
    QString name;
    int players = 0;
};

// The teams editor's state: the team map in insertion order, the total as last computed, and the
// flag that hides the buttons once validate was pressed.
class TeamsEditor
{
public:
    TeamsEditor() = default;
    // One entry per sub-booking (an empty or absent "team_name" is "booking.team_number" with its
    // position from 1); the booking's "room_players" and its embedded room's "minimum_players" (0 when
    // absent or when "room" is an id).
    TeamsEditor(const QJsonObject& booking, const QJsonArray& subBookings);

    const QList<TeamEntry>& entries() const { return m_entries; }
    int bookedPlayers() const { return m_booked; }
    int minimumPlayers() const { return m_minimum; }
    int currentTotal() const { return m_currentTotal; }
    // The sum of the entries' players, computed afresh.
    int getTotalPlayers() const;
    // The warning box shows while the total differs from the booked players.
    bool showsWarning() const { return getTotalPlayers() != m_booked; }
    // Validate is offered while the last computed total equals the booked players.
    bool canValidate() const { return m_currentTotal == m_booked; }
    bool addInProgress() const { return m_addInProgress; }

    // Each gives whether anything changed.
    bool plus(int index);
    bool minus(int index);
    void addTeam();
    // Validate pressed (the buttons hide) and given back (a refused save shows them again, edits kept).
    void setAddInProgress(bool inProgress) { m_addInProgress = inProgress; }

    // {"subBookings": {key: {"team_name", "room_players"}}} as JSON text, keys in map order.
    QByteArray bodyText() const;

private:
    QList<TeamEntry> m_entries;
    int m_booked = 0;
    int m_minimum = 0;
    int m_currentTotal = 0;
    bool m_addInProgress = false;
};

// ---- NFC tags ----

// "team" is team mode; anything else (absent, "", "players") players mode.
bool nfcTeamMode(const QString& tagType);

struct NfcEntry
{
    enum class Kind { Player, Team, Heading };
    Kind kind = Kind::Player;
    int playerIndex = 0;
    int id = 0; // unique within the list
    QString bookingId;
    QString nfcTag;
    QString familyName;
    QString givenName;
    QString teamName; // players: the team's name, empty without sub-bookings
    QString name;     // team and heading: the team's name

    bool selectable() const { return kind != Kind::Heading; }
    // What the row shows as its name.
    QString displayName() const;
};

// The entries, built once: players mode lists each place (with a heading per team when there are
// sub-bookings), team mode one entry per team (the booking itself without sub-bookings).
QList<NfcEntry> buildNfcEntries(const QJsonObject& booking, const QJsonArray& subBookings, bool teamMode);
// The first selectable entry, -1 when none.
int firstNfcSelection(const QList<NfcEntry>& entries);
// Where a tag for this entry is posted: "/bookings/<id>/nfc-tag" (team mode) or
// "/bookings/<id>/player/<index>/nfc-tag" (players mode).
QString nfcTagPath(const NfcEntry& entry, bool teamMode);

class NfcTagsModel : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Recorded, Refused, NoAnswer, NothingSelected };

    NfcTagsModel(const QJsonObject& booking, const QJsonArray& subBookings, bool teamMode, QObject* parent = nullptr);

    bool teamMode() const { return m_teamMode; }
    const QList<NfcEntry>& entries() const { return m_entries; }
    int selected() const { return m_selected; }
    const NfcEntry* selectedEntry() const;
    void select(int index);

    // Posts the tag for the entry selected now; the answer lands on that entry whatever is selected
    // by then. Nothing is sent without a selection.
    QCoro::Task<Outcome> scan(QString tag);
    // Team mode: renames the selected team.
    QCoro::Task<Outcome> rename(QString name);
    // What an accepted answer does: that entry (by id) takes the tag, whatever is selected.
    void recordTag(int entryId, const QString& tag);

Q_SIGNALS:
    void changed();
    // One entry's tag or name moved (its row repaints).
    void entryChanged(int index);

private:
    int indexOfId(int id) const;

    bool m_teamMode = false;
    QList<NfcEntry> m_entries;
    int m_selected = -1;
};

// ---- session form ----

struct SessionFormValues
{
    QString status;
    QString minutes;
    QString seconds;
    QString points;
    bool success = false;
    bool ratingGameMaster = false;
};
// The five statuses, in order.
const QStringList& sessionStatuses();
// The form's start from the booking's "session": 3725 s gives "62" and "5"; no time, empty fields.
SessionFormValues sessionFormStart(const QJsonObject& booking);
// The body with flat dotted keys: both booleans always, the rest when not empty; nothing when a
// number field holds anything but up to 6 digits.
std::optional<QJsonObject> sessionFormBody(const SessionFormValues& values);
// The session as the server then holds it, for the form's own copy of the booking after a save.
QJsonObject bookingWithSession(QJsonObject booking, const SessionFormValues& values);

// ---- pictures ----

// The last attachment of that "_id"; nothing when none.
std::optional<QJsonObject> attachmentData(const QJsonArray& attachments, const QString& id);

// How a picture's address is fetched: with the user's token (the server's own origin), without it
// (another http(s) origin), or not at all (any other scheme, or no address).
struct PictureRequest
{
    enum class Kind { Refused, WithToken, WithoutToken };
    Kind kind = Kind::Refused;
    QUrl url; // the "url" followed by ".pdf"
};
PictureRequest pictureRequest(const QString& url, const QUrl& serverBase);

// ---- the sub-views' load ----

// What the sub-views' headers show, and the pictures page's list.
struct BookingWorkData
{
    QJsonValue room;   // the local room record, null when none
    QJsonObject order; // the order answer's "order", with "link_orders"
    qint64 leftToPay = 0;
    QString leftToPayFormatted;
    QString alreadyPaidFormatted;
    QJsonArray attachments;
};
// The order of the booking, then (with `withAttachments`) its attachments; nothing when the order did
// not come. A failed attachment list counts as none.
QCoro::Task<std::optional<BookingWorkData>> loadBookingWork(QJsonObject booking, bool withAttachments);

// ---- requests ----

// POST "/bookings/<id>/game-master" {"game_master"}.
QCoro::Task<std::optional<QJsonValue>> saveGameMasters(QString bookingId, QStringList ids);
// POST "/bookings/<id>/teams" with the editor's body.
QCoro::Task<std::optional<QJsonValue>> saveTeams(QString bookingId, QByteArray bodyText);
// POST "/bookings/<id>/session-informations-edit-json".
QCoro::Task<std::optional<QJsonValue>> saveSessionInformations(QString bookingId, QJsonObject body);
// GET "/bookings/<id>/attachments": "attachments" (empty when absent or failed).
QCoro::Task<QJsonArray> loadAttachments(QString bookingId);
// The picture's PDF as the policy says; nothing when refused or failed (a failure is reported).
QCoro::Task<std::optional<QByteArray>> downloadPicture(QString url);
// POST "/bookings/<id>/trigger-thanks-json" {}.
QCoro::Task<std::optional<QJsonValue>> triggerThanks(QString bookingId);
// GET "/pos/orders/<id>/fetch": the answer (nothing when it failed).
QCoro::Task<std::optional<QJsonObject>> fetchBookingOrder(QString orderId);
