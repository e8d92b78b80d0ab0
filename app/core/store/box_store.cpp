#include "core/store/box_store.h"

#include <QCborValue>
#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QUuid>

#include <memory>

namespace {

const char* const kFileName = "boxes.sqlite";

QString describe(const QSqlError& error) { return error.text().trimmed(); }

void exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw StoreError(QStringLiteral("%1: %2").arg(sql, describe(q.lastError())).toStdString());
}

} // namespace

// A flush runs many times per order, and parsing its statements again each time cost a third of it.
struct BoxStore::Statements
{
    explicit Statements(const QSqlDatabase& db) : put(db), remove(db), clear(db)
    {
        put.prepare(QStringLiteral("INSERT OR REPLACE INTO entries (box, key, value) VALUES (?, ?, ?)"));
        remove.prepare(QStringLiteral("DELETE FROM entries WHERE box = ? AND key = ?"));
        clear.prepare(QStringLiteral("DELETE FROM entries WHERE box = ?"));
    }
    QSqlQuery put, remove, clear;
};

BoxStore::BoxStore() = default;
BoxStore::~BoxStore() = default;

BoxStore& BoxStore::instance()
{
    static BoxStore* store = new BoxStore(); // lives until the process ends
    return *store;
}

QString BoxStore::filePath() const { return QDir(m_folder).filePath(QString::fromLatin1(kFileName)); }

void BoxStore::init(const QString& folder)
{
    if (m_open)
        return;
    if (!QDir().mkpath(folder))
        throw StoreError(QStringLiteral("cannot create the store folder %1").arg(folder).toStdString());
    // The last loop turn's writes are committed by a zero-delay timer that never fires once the loop
    // has been left: the end of the loop commits them instead. (quitApplication flushes too, and the
    // program's own way out after the loop.)
    if (!m_quitHooked && QCoreApplication::instance()) {
        m_quitHooked = true;
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &BoxStore::flush);
    }
    m_folder = folder;
    m_connection = QStringLiteral("boxstore-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(filePath());
        // Fail fast on a file held by another instance instead of waiting for it.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
        try {
            if (!db.open())
                throw StoreError(describe(db.lastError()).toStdString());
            // Exclusive locking: the lock is taken by the first read and held, so a second process
            // opening the same store fails here rather than interleaving its writes with ours.
            exec(db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
            exec(db, QStringLiteral("PRAGMA journal_mode=WAL"));
            exec(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
            exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS entries ("
                                    "box TEXT NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL, "
                                    "PRIMARY KEY (box, key)) WITHOUT ROWID"));
            loadAll();
        } catch (const StoreError& e) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            throw StoreError(QStringLiteral("cannot open the local store %1: %2")
                                 .arg(filePath(), QString::fromStdString(e.what()))
                                 .toStdString());
        }
    }
    m_open = true;
}

void BoxStore::loadAll()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT box, key, value FROM entries")))
        throw StoreError(describe(q.lastError()).toStdString());
    m_loaded.clear();
    while (q.next())
        m_loaded[q.value(0).toString()].emplace_back(q.value(1).toString(), q.value(2).toByteArray());
    if (q.lastError().isValid())
        throw StoreError(describe(q.lastError()).toStdString());
}

Box* BoxStore::open(const QString& name)
{
    if (!m_open)
        throw StoreError("the local store is not initialised");
    if (Box* existing = m_boxes.value(name))
        return existing;
    auto* box = new Box(this, name);
    auto rows = m_loaded.take(name);
    for (auto& [key, bytes] : rows) {
        const qint64 size = bytes.size();
        box->m_values.emplace(key, QCborValue::fromCbor(bytes).toJsonValue());
        box->m_sizes.emplace(key, size);
        bool numeric = false;
        const qint64 n = key.toLongLong(&numeric);
        if (numeric)
            box->m_nextAutoKey = std::max(box->m_nextAutoKey, n + 1);
    }
    m_boxes.insert(name, box);
    return box;
}

void BoxStore::close(const QString& name)
{
    Box* box = m_boxes.take(name);
    if (!box)
        return;
    flush();
    // Keep what it held so a later open of the same name sees it again.
    auto& rows = m_loaded[name];
    for (const auto& [key, value] : box->m_values)
        if (!box->m_memoryOnly.contains(key))
            rows.emplace_back(key, QCborValue::fromJsonValue(value).toCbor());
    box->deleteLater();
}

Box* BoxStore::box(const QString& name) const { return m_boxes.value(name); }

void BoxStore::enqueue(Op op)
{
    m_pending.push_back(std::move(op));
    if (!m_flushScheduled) {
        m_flushScheduled = true;
        QTimer::singleShot(0, this, [this] { flush(); });
    }
}

void BoxStore::flush()
{
    m_flushScheduled = false;
    if (m_pending.empty() || !m_open)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    std::vector<Op> ops;
    ops.swap(m_pending);
    if (!db.transaction()) {
        qCritical("local store: cannot start a transaction: %s", qPrintable(describe(db.lastError())));
        m_pending.swap(ops); // keep them for the next try
        return;
    }
    if (!m_statements)
        m_statements = std::make_unique<Statements>(db);
    // A key written several times in one turn (or cleared after) keeps only its last state: the writes
    // that a later one replaces are left out, the order of the others kept.
    std::vector<bool> superseded(ops.size(), false);
    {
        QSet<QString> laterKeys; // "box\nkey" touched by a later operation
        QSet<QString> laterClears;
        for (size_t i = ops.size(); i-- > 0;) {
            const Op& op = ops[i];
            if (op.kind == Op::Clear) {
                superseded[i] = laterClears.contains(op.box);
                laterClears.insert(op.box);
                continue;
            }
            const QString id = op.box + u'\n' + op.key;
            superseded[i] = laterClears.contains(op.box) || laterKeys.contains(id);
            laterKeys.insert(id);
        }
    }
    bool ok = true;
    for (size_t i = 0; i < ops.size(); ++i) {
        if (superseded[i])
            continue;
        const Op& op = ops[i];
        QSqlQuery* q = op.kind == Op::Put      ? &m_statements->put
                       : op.kind == Op::Remove ? &m_statements->remove
                                               : &m_statements->clear;
        q->bindValue(0, op.box);
        if (op.kind != Op::Clear)
            q->bindValue(1, op.key);
        if (op.kind == Op::Put)
            q->bindValue(2, op.bytes);
        if (!q->exec()) {
            qCritical("local store: write failed: %s", qPrintable(describe(q->lastError())));
            ok = false;
            break;
        }
    }
    if (!ok || !db.commit()) {
        db.rollback();
        // Nothing written: keep the operations, in order, ahead of newer ones.
        ops.insert(ops.end(), std::make_move_iterator(m_pending.begin()), std::make_move_iterator(m_pending.end()));
        m_pending.swap(ops);
    }
}

void BoxStore::shutdown()
{
    if (!m_open)
        return;
    flush();
    qDeleteAll(m_boxes);
    m_boxes.clear();
    m_loaded.clear();
    m_pending.clear();
    // The statements go before their connection.
    m_statements.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
}
