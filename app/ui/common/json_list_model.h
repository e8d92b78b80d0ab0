#pragma once
// The model behind every list of records (order lines, orders, payments, customers, planning rows): a
// list of JSON records whose roles are read by path, updated in place so that views keep their
// selection and scroll position and repaint only what changed.

#include "core/load_tag.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <vector>

// One role of the model: where it is read in a record and what the view gets.
//     model.setRoles({{Qt::DisplayRole, "name"}, {AmountRole, "amount.total"}});
struct JsonRole
{
    int role = Qt::DisplayRole;
    // A getIn path ("amount.total"). Empty hands the whole record to `convert`.
    QString path;
    // The role's name in roleNames(); Qt's own roles keep theirs, others default to the path with
    // underscores ("amount_total").
    QByteArray name = {};
    // What a missing value reads as (getIn's rules: a null or an empty text is missing too). Undefined
    // gives an invalid QVariant, which views draw as nothing.
    QJsonValue fallback = QJsonValue(QJsonValue::Undefined);
    // From the value read to what the view gets. By default the display role gets the value's text
    // ("1234567" for a number, never "1.23457e+06") and other roles QJsonValue::toVariant().
    std::function<QVariant(const QJsonValue&)> convert = {};
};

class JsonListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    enum Roles {
        // The whole record, as a QJsonObject.
        RecordRole = Qt::UserRole,
        // The first free number for a list's own roles.
        FirstUserRole = Qt::UserRole + 1,
    };

    explicit JsonListModel(QObject* parent = nullptr);
    ~JsonListModel() override;

    // Declares the roles; meant for before the rows arrive (views are reset).
    void setRoles(const QList<JsonRole>& roles);
    // The path of the key that matches a record across updates; "_id" unless set. Records without a
    // key, or sharing one, are matched in their order of appearance.
    void setKeyPath(const QString& path);
    QString keyPath() const { return m_keyPathText; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    // The record at `row`; an empty record out of range.
    QJsonObject record(int row) const;
    QJsonArray records() const;
    // The row whose key reads `key` (text form of the key's value); -1 when none.
    int rowOfKey(const QString& key) const;

    // Brings the rows to `rows` (entries that are not objects count as empty records) in place:
    // records are matched by key, and only what differs is signalled — dataChanged for each run of
    // rows whose record changed, rowsRemoved / rowsInserted for rows gone and new, rowsMoved for a few
    // rows that changed places, one layout change when many did. Never a reset.
    void setRecords(const QJsonArray& rows);
    // Replaces one record; dataChanged when it differs. False out of range.
    bool setRow(int row, const QJsonObject& record);
    void clear();

    // Loads are tagged so that an answer older than the latest request is dropped:
    //     const quint64 tag = model.beginLoad();  ...  model.applyLoad(tag, rows);
    quint64 beginLoad();
    // Applies `rows` when `tag` is the latest load; otherwise changes nothing and gives false.
    bool applyLoad(quint64 tag, const QJsonArray& rows);
    // The load `tag` failed: the rows stay; loading ends when it was the latest. False when stale.
    bool abandonLoad(quint64 tag);
    bool isLoading() const { return m_loading; }
    // Tags and awaits `request` (already reported on failure: nothing changes) and applies its answer
    // unless a newer load started meanwhile. True when applied. Safe if the model dies meanwhile.
    QCoro::Task<bool> load(QCoro::Task<std::optional<QJsonArray>> request);

signals:
    void countChanged();
    void loadingChanged();

private:
    struct Row
    {
        QJsonObject record;
        QString key;
    };
    struct RoleEntry
    {
        JsonRole spec;
        QStringList keys;
    };

    QString keyOf(const QJsonObject& record) const;
    // What is known of a row of an update before its records are compared.
    enum class Known : char {
        Unknown,   // compare with the current record
        Unchanged, // equal, or a new row (inserted as it is)
        Changed,
    };
    std::vector<Row> rowsOf(const QJsonArray& rows, std::vector<Known>& known, bool& sameKeys) const;
    void restructure(std::vector<Row>& next);
    void reorder(std::vector<int>& target);
    void updateChanged(std::vector<Row>& next, const std::vector<Known>& known);
    void setLoading(bool loading);

    std::vector<Row> m_rows;
    std::vector<RoleEntry> m_roles;
    QStringList m_keyPath;
    QString m_keyPathText;
    LoadTag m_loadTag;
    bool m_loading = false;
};
