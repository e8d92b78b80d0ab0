#pragma once
// The fixture of every test that talks to the demo back-end. One back-end process serves the whole
// test program (started on first use, stopped before the program ends); it is reset to its seed
// before every test, which also gets a fresh store. Tests speak to it in requests: what it received
// (`requests`, `journal`), how it must misbehave next (`failNext`, `latency`), what changes in its
// data (`patch`, `clear`, `publishVersion`) and what it pushes (`emitEvent`).
//
// Every test is skipped where the back-end cannot run (no Node.js, modules not installed) and fails
// when it should run but does not start.
//
// `ProvisionedBackendFixture` adds a desktop device provisioned as the provisioning screen does
// (configuration file from the provisioning service), deployment settings pointing at the back-end,
// recorded start-up hooks and UI services: the fixture of the start-up tests.

#include "core/platform.h"
#include "support/backend_process.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A broken answer the back-end gives instead of the route's own (see backend/README.md).
// JsonText: a JSON text where the route answers a map; Drop: no answer, the connection closed.
enum class FailMode { Status, Cut, Drop, Empty, Html, JsonText, Trickle };

struct FailRule
{
    QString method; // empty: any method
    QString path;   // exact, with "/api/v2", or a prefix ending in "*"
    int status = 0; // 0: the back-end's default, 500 (200 for a broken answer of a mode)
    int times = 1;  // -1: until the next reset
    FailMode mode = FailMode::Status;
    QJsonValue body = QJsonValue(QJsonValue::Undefined); // the back-end's default when undefined
    QString contentType;
    int intervalMs = 1000; // Trickle: one byte every intervalMs
};

// The program's one back-end, started on first use (again if it stopped); nullptr where it cannot
// run or did not start. For fixtures that cannot derive from BackendFixture.
BackendProcess* sharedBackendProcess();

class BackendFixture : public ::testing::Test
{
protected:
    // Derived fixtures call this first and return when IsSkipped() or HasFatalFailure().
    void SetUp() override;

    // The program's back-end (valid once SetUp has passed).
    static BackendProcess& backend();

    // Points the config box at the back-end as its seeded desktop device ("BASE_URL", "SN", "API_KEY").
    void provisionDesktop();
    // Logs `username` in with its code straight at the back-end and stores the token as the PIN
    // login would, with the user client pointed at the back-end; gives the token (empty on refusal).
    QString logInAs(const QString& username, const QString& code);

    // Puts the back-end's seeded lists into their look-up boxes, named by the state's keys: "products",
    // "rooms", "productCategories", "priceCategories", "coupons", "tags", "attributes", "attributeValues",
    // "customerCategories".
    void loadSeedLists(const QStringList& keys);
    // The product of that id in the products box (loaded by loadSeedLists); a failure and an empty
    // record when there is none.
    static QJsonObject product(const QString& id);

    // The requests received since the test began (or the last clearJournal), in order: each
    // {method, path, query, headers, body}.
    QJsonArray journal();
    // Those for `path` (exact, without the query), optionally of one method.
    QJsonArray requests(const QString& path, const QString& method = {});
    void clearJournal();
    // "GET /api/v2/..." or just the paths of journal entries.
    static QStringList paths(const QJsonArray& entries, bool withMethod = false);

    // The next `times` requests for `path` get `status` (with the back-end's error body).
    void failNext(const QString& method, const QString& path, int status = 500, int times = 1);
    void failNext(const FailRule& rule);
    // Changes fields of one seeded record.
    void patch(const QString& collection, const QString& id, const QJsonObject& set);
    // Empties seeded collections, or with `remove` takes them away (their listing leaves the key out).
    void clear(const QStringList& collections, bool remove = false);
    // Pushes a real-time event on the "/pos" namespace (to one device's room, or to all); gives the
    // number of sockets that received it. (Not "emit": Qt defines that word away.)
    int emitEvent(const QString& event, const QJsonValue& data = QJsonValue(), const QString& room = {});
    // Delays every later request.
    void latency(std::chrono::milliseconds delay);
    // Delays the later requests of `path` only (exact, with "/api/v2"), every other going at once.
    void latency(std::chrono::milliseconds delay, const QString& path);
    // The version the download site publishes until the next reset.
    void publishVersion(const QString& version);
    // Reseeds the back-end around the app clock's now, as every test's set-up does: a test that needs
    // a particular time puts the store's clock there (`store.clock().setNow`) and calls this.
    void resetBackend();

    TempStore store;
};

// A desktop provisioned against the back-end with the manager "claire" logged in by her PIN: where
// most order, payment and booking tests start.
class LoggedInBackendFixture : public BackendFixture
{
protected:
    void SetUp() override;
};

class ProvisionedBackendFixture : public BackendFixture
{
protected:
    static constexpr char kKeyPiece[] = "demo-config-key-0123456789abcdef";

    void SetUp() override;
    void TearDown() override;

    // Asks the provisioning service for the device's configuration file and writes it, as the
    // provisioning screen does.
    void provision(const QString& serial);

    // The exit codes quitApplication was called with, in order.
    const QList<int>& quitCodes() const { return store.quitCodes(); }

    RecordingUiServices ui;
};
