#pragma once
// The box store: every box in one SQLite database in the store folder (WAL mode, held exclusively by
// this process so that a second instance cannot write under the first one's feet).

#include "core/store/box.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

class StoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class BoxStore : public QObject
{
    Q_OBJECT
public:
    // The process-wide store.
    static BoxStore& instance();

    // Opens (or creates) the database in `folder`. Throws StoreError when the file is unreadable,
    // corrupt or locked by another process; nothing on disk is deleted then.
    void init(const QString& folder);
    bool isInitialised() const { return m_open; }
    QString folder() const { return m_folder; }
    QString filePath() const;

    // Opens the named box (loads its entries from disk once). Idempotent.
    Box* open(const QString& name);
    void close(const QString& name);
    Box* box(const QString& name) const; // nullptr when not open
    bool isOpen(const QString& name) const { return m_boxes.contains(name); }

    // Writes every pending change in one transaction. Called automatically once per loop turn, when
    // the event loop ends, and by every way out of the program.
    void flush();
    // Closes the database (flushing first); the store can be initialised again, for instance by
    // tests that simulate a restart.
    void shutdown();

private:
    friend class Box;
    struct Op
    {
        enum Kind { Put, Remove, Clear } kind;
        QString box;
        QString key;
        QByteArray bytes;
    };
    // The flush's statements, prepared once per opening (box_store.cpp).
    struct Statements;
    BoxStore();
    ~BoxStore() override;
    void enqueue(Op op);
    void loadAll();

    bool m_open = false;
    bool m_flushScheduled = false;
    bool m_quitHooked = false;
    QString m_folder;
    QString m_connection;
    QHash<QString, Box*> m_boxes;
    QHash<QString, std::vector<std::pair<QString, QByteArray>>> m_loaded; // rows read at init, per box
    std::vector<Op> m_pending;
    std::unique_ptr<Statements> m_statements;
};
