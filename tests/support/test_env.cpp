#include "support/test_env.h"

#include "core/app_exit.h"
#include "core/clock.h"
#include "core/i18n.h"
#include "core/platform.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTest>

#include <ctime>

namespace {
// Where the start-up keeps the device's model.
QString modelKey() { return QStringLiteral("MODEL"); }

// The default locale the tests started with (the system's).
QLocale& startLocale()
{
    static QLocale locale;
    return locale;
}
} // namespace

namespace testenv {

void setDesktop(bool desktop)
{
    PlatformProfile profile = platform().profile();
    profile.desktop = desktop;
    platform().setProfile(profile);
}

void setDeviceModel(const QString& model)
{
    if (model.isEmpty())
        configBox().remove(modelKey());
    else
        configBox().put(modelKey(), model);
}

QString deviceModel() { return configBox().get(modelKey()).toString(); }

// The folders are compiled into this one file only, so the other test files do not depend on where
// the tree was checked out (and a compiler cache shares them between checkouts).
QString sourceDir() { return QStringLiteral(POS_SOURCE_DIR); }
QString binaryDir() { return QStringLiteral(POS_BINARY_DIR); }

QDateTime runInstant()
{
    const QByteArray given = qgetenv("POS_TEST_NOW");
    const QDateTime instant = QDateTime::fromString(
        given.isEmpty() ? QStringLiteral("2026-12-16T10:30:00+01:00") : QString::fromUtf8(given), Qt::ISODateWithMs);
    // Only a written offset says which instant is meant: a bare "10:30" would be the machine's zone's.
    if (!instant.isValid() || instant.timeSpec() == Qt::LocalTime)
        qFatal("POS_TEST_NOW=%s: give an ISO 8601 instant with its offset, e.g. 2026-12-16T10:30:00+01:00",
               given.constData());
    return instant;
}

void installGlobalFixtures()
{
    appclock::pinSystemClock(runInstant());
    startLocale() = QLocale();
    Translator::instance().load(QStringLiteral("en"));
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }

bool waitFollowing(TestClock* clock, const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
        if (clock)
            clock->advance(std::chrono::milliseconds(20));
    }
    return true;
}

void processEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

InFrench::InFrench()
{
    QLocale::setDefault(QLocale::c());
    m_loaded = Translator::instance().load(QStringLiteral("fr"));
}

InFrench::~InFrench()
{
    Translator::instance().load(QStringLiteral("en"));
    QLocale::setDefault(m_saved);
}

ProcessZone::ProcessZone(const QByteArray& zone)
    : m_saved(qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt)
{
    qputenv("TZ", zone);
    tzset();
}

ProcessZone::~ProcessZone()
{
    if (m_saved)
        qputenv("TZ", *m_saved);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace testenv

namespace {
// The recorder the sandbox's tests install goes with the test.
const bool kUiServicesReset = registerSeamReset([] { setUiServices(nullptr); });
// The start-up sets the app's language and the default locale from the system's ("C" reads as
// French): the next test speaks English again.
const bool kLanguageReset = registerSeamReset([] {
    if (Translator::instance().language() != u"en")
        Translator::instance().load(QStringLiteral("en"));
    QLocale::setDefault(startLocale());
});
} // namespace

TempStore::TempStore() : m_previousProfile(platform().profile())
{
    setQuitHandler([codes = m_quitCodes](int exitCode) { codes->append(exitCode); });
    PlatformProfile profile;
    profile.desktop = true;
    profile.documentsFolder = m_dir.path();
    platform().setProfile(profile);
    open();
}

TempStore::~TempStore()
{
    close();
    resetSeams();
    platform().setProfile(m_previousProfile);
}

QString TempStore::storeFolder() const { return HiveHelper::storeFolder(); }

void TempStore::open()
{
    HiveHelper helper;
    helper.init();
}

void TempStore::restart()
{
    close();
    open();
}

void TempStore::close() { BoxStore::instance().shutdown(); }
