// What the till keeps on its disk of the staff's badges: nothing. A scanned badge logs its holder in
// after one confirmation and no PIN, so a tag read from the store would let anyone log in as a manager.
// After a start-up and a badge login, the store's files hold no account's tag, while the login grid
// still has what it shows.
#include "core/json_path.h"
#include "core/loader/loader_helper.h"
#include "core/net/api_helper.h"
#include "core/routing/routes.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/domain_dialogs.h"
#include "domain/scan/scan_dispatcher.h"
#include "domain/settings.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<bool> startUp()
{
    try {
        // A named loader: GCC 12 mishandles a temporary object in a co_await expression.
        LoaderHelper loader;
        co_await loader.init();
    } catch (...) {
        co_return false;
    }
    co_return true;
}

// Every file under `folder` (the store's database, its write-ahead log and shared memory, and
// anything else the app wrote there) with its bytes.
QList<std::pair<QString, QByteArray>> filesUnder(const QString& folder)
{
    QList<std::pair<QString, QByteArray>> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            out.append({file.fileName(), file.readAll()});
    }
    return out;
}

class StoredSecretsTest : public ProvisionedBackendFixture
{};

TEST_F(StoredSecretsTest, NoBadgeTagIsStoredAfterStartUpAndABadgeLogin)
{
    // Every account's tag as the server holds it (the seed gives some, the badge tab others).
    QStringList tags;
    for (const QJsonValue& account : backend().getJson(u"/__test/state"_s)[u"data"_s][u"accounts"_s].toArray())
        if (const QString tag = account[u"nfc_tag"_s].toString(); !tag.isEmpty())
            tags << tag;
    ASSERT_GE(tags.size(), 2);
    const QString managerBadge = u"04A1B2C3"_s; // claire's, a manager
    ASSERT_TRUE(tags.contains(managerBadge));

    ASSERT_TRUE(QCoro::waitFor(startUp()));
    // The login grid still shows every account with its name and profiles.
    const QJsonArray accounts = settings::accounts();
    ASSERT_GE(accounts.size(), 5);
    for (const QJsonValue& account : accounts) {
        EXPECT_FALSE(account[u"_id"_s].toString().isEmpty());
        EXPECT_FALSE(account[u"username"_s].toString().isEmpty());
        EXPECT_FALSE(account[u"user"_s][u"name"_s][u"full"_s].toString().isEmpty());
        EXPECT_TRUE(account[u"profiles"_s].isArray());
        EXPECT_FALSE(account.toObject().contains(u"nfc_tag"_s));
    }

    // The manager's badge scanned on the login screen, the login confirmed.
    baseApi().resetForTests();
    DomainDialogs& dialogs = domainDialogs();
    dialogs.badgeLogin = [](QJsonObject) -> QCoro::Task<bool> { co_return true; };
    ui.current = routes::login;
    testenv::run(scanParseResult(managerBadge));
    ASSERT_EQ(getIn(accountBox().get(u"user"_s), u"username"), QJsonValue(u"claire"_s)) << "the badge logged in";

    BoxStore::instance().flush();
    for (const bool closed : {false, true}) {
        if (closed)
            store.close(); // the database checkpointed into its one file
        const auto files = filesUnder(store.documents());
        ASSERT_FALSE(files.isEmpty());
        for (const auto& [path, bytes] : files)
            for (const QString& tag : tags)
                for (const QString& form : {tag, tag.toLower()})
                    EXPECT_FALSE(
                        bytes.contains(form.toUtf8())
                        || bytes.contains(QByteArray(reinterpret_cast<const char*>(form.utf16()), form.size() * 2)))
                        << "the tag " << form.toStdString() << " is in " << path.toStdString()
                        << (closed ? " once closed" : "");
    }
}

} // namespace
