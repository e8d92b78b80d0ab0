#pragma once
// The NFC tags of a booking: the list of places (players mode, with a heading per team) or of teams
// (team mode) on the left, the selected entry on the right; each NFC scan heard while the view is
// shown records a tag for the entry selected when it arrives. Team mode also renames the team.

#include "domain/booking_detail/booking_work.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <functional>

class JsonListModel;
class QLabel;
class QLineEdit;
class QListView;
class QVBoxLayout;

// The list's records, one per entry: "id", "kind" ("player", "team", "heading"), "name", "tag" (upper
// case), "selected".
QJsonArray nfcListRecords(const NfcTagsModel& model);
// The list's painted rows over a JsonListModel of those records.
QListView* nfcTagList(JsonListModel* records, QWidget* parent = nullptr);

class DialogBookingNfcTag final : public QWidget
{
    Q_OBJECT
public:
    DialogBookingNfcTag(QJsonObject booking, QJsonArray subBookings, bool teamMode, std::function<void()> onBack,
                        std::function<void()> onClose, QWidget* parent = nullptr);

    NfcTagsModel* model() const { return m_model; }
    QListView* list() const { return m_list; }

private:
    void refresh();
    void showSelected();
    void scanned(const QString& tag);
    void rename();

    NfcTagsModel* m_model = nullptr;
    JsonListModel* m_records = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_playerName = nullptr;
    QLineEdit* m_nameField = nullptr;
    QLabel* m_teamName = nullptr;
};
