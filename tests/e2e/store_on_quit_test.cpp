// The real program, run as its own process: what it writes just before it quits is on disk once it
// has ended. A device whose configuration file cannot be read logs why and ends with code 0 on the
// same turn of the loop; that log entry must not be lost with the process.
#include "support/test_env.h"

#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString program() { return testenv::binaryDir() + QStringLiteral("/host/pos"); }

// The messages of the "log" box in the database file, read as another program would.
QStringList loggedMessages(const QString& databasePath)
{
    QStringList messages;
    const QString connection = QStringLiteral("store-on-quit-reader");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT value FROM entries WHERE box = 'log'"));
            while (query.next()) {
                const QJsonValue entry = QCborValue::fromCbor(query.value(0).toByteArray()).toJsonValue();
                messages.append(entry.toObject().value(QStringLiteral("message")).toString());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return messages;
}

} // namespace

TEST(StoreOnQuit, TheLastWritesBeforeTheProgramQuitsAreOnDisk)
{
    ASSERT_TRUE(QFileInfo(program()).isExecutable()) << "the pos program is not built: " << program().toStdString();
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    // A desktop keeps its store and its configuration file in "pos" under the documents folder; the
    // file is there but cannot be read.
    const QString storeFolder = QDir(documents.path()).filePath(QStringLiteral("pos"));
    ASSERT_TRUE(QDir().mkpath(storeFolder));
    QFile config(QDir(storeFolder).filePath(QStringLiteral("8m_VIRTUALDEVICE.conf")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("not a configuration file");
    config.close();

    QProcess pos;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("POS_DOCUMENTS_DIR"), documents.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    pos.setProcessEnvironment(environment);
    pos.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    pos.start(program(), {});
    ASSERT_TRUE(pos.waitForStarted(10000));
    ASSERT_TRUE(pos.waitForFinished(60000)) << "the program did not end";
    ASSERT_EQ(pos.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pos.exitCode(), 0);

    const QString database = QDir(storeFolder).filePath(QStringLiteral("boxes.sqlite"));
    ASSERT_TRUE(QFileInfo::exists(database));
    const QStringList messages = loggedMessages(database);
    EXPECT_TRUE(messages.contains(QStringLiteral("POS: Configuration file error")))
        << messages.join(u'|').toStdString();
}
