// Dates written from skeletons in the three app languages, always in Paris time.
#include "core/date_format.h"
#include "core/i18n.h"
#include "support/test_env.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// 20:05 in Paris (summer time, UTC+2), and 00:30 on 21 January in Paris (winter time, UTC+1) while it is
// still the 20th in UTC.
const QDateTime kSummer = QDateTime(QDate(2026, 7, 14), QTime(18, 5), QTimeZone::utc());
const QDateTime kWinter = QDateTime(QDate(2026, 1, 20), QTime(23, 30), QTimeZone::utc());

struct Case
{
    const char* locale;
    const char16_t* skeleton;
    const char* summer;
    const char* winter;
};

// ICU 72 (Debian 12). English time uses a narrow no-break space (U+202F) before AM/PM.
const Case kCases[] = {
    {"fr", u"MMMEd", "mar. 14 juil.", "mer. 21 janv."},
    {"fr", u"jm", "20:05", "00:30"},
    {"fr", u"yMd", "14/07/2026", "21/01/2026"},
    {"fr", u"MMMMEEEEd", "mardi 14 juillet", "mercredi 21 janvier"},
    {"fr", u"Hm", "20:05", "00:30"},
    {"fr", u"EEEE", "mardi", "mercredi"},
    {"fr", u"MMMM", "juillet", "janvier"},
    {"fr", u"yMMMM", "juillet 2026", "janvier 2026"},
    {"fr", u"MMMd", "14 juil.", "21 janv."},
    {"en", u"MMMEd", "Tue, Jul 14", "Wed, Jan 21"},
    {"en", u"jm", "8:05\u202fPM", "12:30\u202fAM"},
    {"en", u"yMd", "7/14/2026", "1/21/2026"},
    {"en", u"MMMMEEEEd", "Tuesday, July 14", "Wednesday, January 21"},
    {"en", u"Hm", "20:05", "00:30"},
    {"en", u"EEEE", "Tuesday", "Wednesday"},
    {"en", u"MMMM", "July", "January"},
    {"en", u"yMMMM", "July 2026", "January 2026"},
    {"en", u"MMMd", "Jul 14", "Jan 21"},
    {"de", u"MMMEd", "Di., 14. Juli", "Mi., 21. Jan."},
    {"de", u"jm", "20:05", "00:30"},
    {"de", u"yMd", "14.7.2026", "21.1.2026"},
    {"de", u"MMMMEEEEd", "Dienstag, 14. Juli", "Mittwoch, 21. Januar"},
    {"de", u"Hm", "20:05", "00:30"},
    {"de", u"EEEE", "Dienstag", "Mittwoch"},
    {"de", u"MMMM", "Juli", "Januar"},
    {"de", u"yMMMM", "Juli 2026", "Januar 2026"},
    {"de", u"MMMd", "14. Juli", "21. Jan."},
};

using testenv::ProcessZone;

// Loads an app language for the test's duration.
class AppLanguage
{
public:
    explicit AppLanguage(const QString& language) : m_saved(Translator::instance().language())
    {
        Translator::instance().load(language);
    }
    ~AppLanguage() { Translator::instance().load(m_saved.isEmpty() ? QStringLiteral("en") : m_saved); }

private:
    QString m_saved;
};

} // namespace

TEST(DateFormat, SkeletonsPerLocaleInParisTime)
{
    for (const Case& c : kCases) {
        const QString locale = QString::fromLatin1(c.locale);
        const QString skeleton = QString::fromUtf16(c.skeleton);
        EXPECT_EQ(formatSkeleton(kSummer, c.skeleton, locale), QString::fromUtf8(c.summer))
            << c.locale << " " << qPrintable(skeleton);
        EXPECT_EQ(formatSkeleton(kWinter, c.skeleton, locale), QString::fromUtf8(c.winter))
            << c.locale << " " << qPrintable(skeleton);
    }
}

TEST(DateFormat, FollowsTheAppLanguage)
{
    for (const char* language : {"fr", "en", "de"}) {
        AppLanguage app(QString::fromLatin1(language));
        for (const Case& c : kCases) {
            if (qstrcmp(c.locale, language) != 0)
                continue;
            EXPECT_EQ(formatSkeleton(kSummer, c.skeleton), QString::fromUtf8(c.summer))
                << language << " " << qPrintable(QString::fromUtf16(c.skeleton));
        }
    }
}

TEST(DateFormat, ParisTimeWhateverTheProcessZone)
{
    // Kiribati's Line Islands are 12 or 13 hours ahead of Paris: the 14 July instant is already the 15th
    // there, and a date-time made in local time still denotes the same instant.
    for (const char* zone : {"Pacific/Kiritimati", "America/Los_Angeles", "UTC"}) {
        ProcessZone process(zone);
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(kSummer.toMSecsSinceEpoch());
        EXPECT_EQ(formatSkeleton(local, u"MMMMEEEEd", u"fr"), "mardi 14 juillet") << zone;
        EXPECT_EQ(formatSkeleton(local, u"Hm", u"fr"), "20:05") << zone;
        EXPECT_EQ(formatSkeleton(kWinter, u"yMd", u"de"), "21.1.2026") << zone;
    }
    {
        ProcessZone process("Pacific/Kiritimati");
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(kSummer.toMSecsSinceEpoch()).date(), QDate(2026, 7, 15))
            << "the zone switch must reach Qt, or the test above proves nothing";
    }
}

TEST(DateFormat, SameInstantGivenInAnotherZone)
{
    const QDateTime tokyo = kSummer.toTimeZone(QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(formatSkeleton(tokyo, u"MMMEd", u"fr"), "mar. 14 juil.");
    EXPECT_EQ(formatSkeleton(tokyo, u"jm", u"fr"), "20:05");
}

TEST(DateFormat, LocaleNamesAndEdges)
{
    // Region variants are honoured in both spellings.
    EXPECT_EQ(formatSkeleton(kSummer, u"yMd", u"en_GB"), "14/07/2026");
    EXPECT_EQ(formatSkeleton(kSummer, u"yMd", u"en-GB"), "14/07/2026");
    EXPECT_EQ(skeletonPattern(u"MMMEd", u"fr"), "EEE d MMM");
    EXPECT_EQ(skeletonPattern(u"yMd", u"de"), "d.M.y");
    EXPECT_EQ(formatSkeleton(QDateTime(), u"MMMEd", u"fr"), QString());
    // Repeated calls give the same text from the kept format.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(formatSkeleton(kWinter, u"MMMd", u"fr"), "21 janv.");
}
