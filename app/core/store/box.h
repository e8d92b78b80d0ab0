#pragma once
// A named, persistent map from keys to JSON values. Reads come from memory; a write is visible at
// once and reaches the disk with the store's next flush (one transaction per event-loop turn).

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>

class BoxStore;

// The bytes a value is stored as (CBOR).
QByteArray encodeBoxValue(const QJsonValue& value);
// The same bytes for the map `map`, its member `member` given already encoded (`memberBytes`, the
// encodeBoxValue of that member's value): a large member that did not change between two writes of
// its map is not encoded again. Without that member in `map`, the map encoded as a whole.
QByteArray encodeBoxMap(const QJsonObject& map, QStringView member, const QByteArray& memberBytes);
// True when the two values are stored as the same bytes: equal, with every number of the same kind
// (a whole number is stored apart from a double of the same value, 0.0 apart from -0.0).
bool storedAlike(const QJsonValue& a, const QJsonValue& b);

// Keys that are whole numbers (the log's automatic keys) sort numerically before text keys.
struct BoxKeyLess
{
    bool operator()(const QString& a, const QString& b) const;
};

class Box : public QObject
{
    Q_OBJECT
public:
    const QString& name() const { return m_name; }

    QJsonValue get(const QString& key, const QJsonValue& fallback = QJsonValue()) const;
    bool contains(const QString& key) const { return m_values.count(key) > 0; }
    void put(const QString& key, const QJsonValue& value);
    // put, with the value's stored bytes made by the caller: `bytes` must be what encodeBoxValue
    // gives for `value` (encodeBoxMap builds them from parts).
    void putEncoded(const QString& key, const QJsonValue& value, QByteArray bytes);
    // Appends under the next automatic integer key and returns it.
    qint64 add(const QJsonValue& value);
    void remove(const QString& key);
    void removeAll(const QStringList& keys);
    void clear();

    QStringList keys() const;
    QList<QJsonValue> values() const;
    int size() const { return int(m_values.size()); }
    bool isEmpty() const { return m_values.empty(); }
    // A number that changes with every change of the box (put, remove, clear) and that no other box
    // state, of this box or of a box opened later, ever had: equal numbers read at two moments mean
    // the box was not changed in between.
    quint64 revision() const { return m_revision; }
    // Bytes this box keeps on disk (memory-only keys excluded).
    qint64 storedBytes() const;

    // A memory-only key is never written to disk: secrets (tokens, API keys) live only as long as
    // the process, and a value found on disk from an older version is wiped.
    void setMemoryOnly(const QString& key);
    bool isMemoryOnly(const QString& key) const { return m_memoryOnly.contains(key); }

Q_SIGNALS:
    // Any change of the box (put, remove, clear), emitted synchronously after the change.
    void changed();

private:
    friend class BoxStore;
    Box(BoxStore* store, QString name);

    BoxStore* m_store;
    QString m_name;
    std::map<QString, QJsonValue, BoxKeyLess> m_values;
    std::map<QString, qint64, BoxKeyLess> m_sizes; // encoded bytes per stored key
    QSet<QString> m_memoryOnly;
    qint64 m_nextAutoKey = 0;
    quint64 m_revision;
};
