#include "core/colors.h"
#include "core/dates.h"
#include "core/device.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/load_tag.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <gtest/gtest.h>

#include <functional>

TEST(GetIn, PathRules)
{
    TempStore store;
    const QJsonObject data{
        {"a", QJsonObject{{"b", ""},
                          {"n", QJsonValue::Null},
                          {"z", 0},
                          {"f", false},
                          {"l", QJsonArray{}},
                          {"m", QJsonObject{}}}},
        {"zero", 0},
        {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Ada"}}}}}}},
    };
    struct Case
    {
        const char* path;
        QJsonValue expected;
    } cases[] = {
        {"a.b", "dflt"},   // empty text is the default
        {"a.b.c", "dflt"}, // an empty text is not a map
        {"a.n", "dflt"},   // null is the default
        {"a.missing", "dflt"},
        {"zero", 0}, // 0 is a value
        {"a.z", 0},
        {"a.f", false},
        {"a.l", QJsonArray{}},
        {"a.m", QJsonObject{}},
        {"customer.user.name.full", "Ada"},
        {"customer.user.name.full.x", "dflt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getIn(data, QString::fromLatin1(c.path), "dflt"), c.expected) << c.path;

    EXPECT_EQ(getIn(data, QStringList{"customer", "user", "name", "full"}), getIn(data, u"customer.user.name.full"));
    EXPECT_EQ(getIn(data, u"a.b"), QJsonValue("")) << "the default default is the empty text";
    EXPECT_TRUE(getIn(data, u"a.missing", QJsonValue()).isNull()) << "a null default tells a missing value";
    EXPECT_EQ(getIn(QJsonArray{1, 2}, u"0", "dflt"), QJsonValue("dflt")) << "a list is not a map";
    EXPECT_EQ(getIn(QJsonValue(), u"a", "dflt"), QJsonValue("dflt"));
    EXPECT_EQ(logBox().size(), 0);
}

TEST(GetIn, ATextAsDataIsLogged)
{
    TempStore store;
    EXPECT_EQ(getIn(QJsonValue("<html>oops</html>"), u"error", "fallback"), QJsonValue("fallback"));
    ASSERT_EQ(logBox().size(), 1);
    const QJsonValue entry = logBox().values().first();
    EXPECT_EQ(getIn(entry, u"message"), QJsonValue("POS: getIn error"));
    EXPECT_EQ(getIn(entry, u"metadata.data"), QJsonValue("<html>oops</html>"));
}

TEST(Dates, ParisWallClockInWinterAndSummer)
{
    EXPECT_EQ(parseStringWithoutZ("2024-01-15T12:00:00Z").time(), QTime(13, 0));
    EXPECT_EQ(parseStringWithoutZ("2024-07-15T12:00:00.000Z").time(), QTime(14, 0));
    EXPECT_EQ(parseStringWithoutZ("2024-07-15T12:00:00+02:00").time(), QTime(12, 0));
    EXPECT_EQ(parseToUTC("2024-01-15T23:30:00Z").date(), QDate(2024, 1, 16)) << "the Paris date, not the UTC one";
    EXPECT_THROW(parseToUTC("not a date"), std::invalid_argument);
}

TEST(Dates, OrganisationZoneOnRequest)
{
    TempStore store;
    configBox().put("timezone", "America/New_York");
    EXPECT_EQ(parseToUTC("2024-01-15T12:00:00Z", true).time(), QTime(7, 0));
    EXPECT_EQ(parseToUTC("2024-01-15T12:00:00Z").time(), QTime(13, 0));
}

TEST(Helpers, FormatDuration)
{
    EXPECT_EQ(formatDuration(3600 + 5 * 60 + 9), "01:05:09");
    EXPECT_EQ(formatDuration(3600 + 5 * 60 + 9, 5), "01:05");
    EXPECT_EQ(formatDuration(0), "00:00:00");
}

TEST(Helpers, Colours)
{
    struct Case
    {
        const char* text;
        Argb expected;
    } cases[] = {
        {"#12ab34", 0xFF12AB34},                                      // seven characters: opaque
        {"12ab34", 0xFF12AB34},         {"80ff0000", 0x80FF0000},     // eight digits: the alpha is given
        {"rgb(255, 0, 0)", 0xFFFF0000}, {"rgb(256,1,2)", 0xFF000102}, // low 8 bits
        {"", app_colors::primary},      {"#zzzzzz", app_colors::primary}, {"rgb(1,2)", app_colors::primary},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convertToColorFromHex(QString::fromLatin1(c.text)), c.expected) << c.text;
        EXPECT_EQ(convertToColorFromRGB(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
}

TEST(Helpers, ListsAndTexts)
{
    EXPECT_EQ(superJoin(QList<int>{1, 2, 3}, 0), (QList<int>{1, 0, 2, 0, 3}));
    EXPECT_TRUE(superJoin(QList<int>{}, 0).isEmpty());
    const QJsonArray people{QJsonObject{{"id", 1}, {"n", "a"}}, QJsonObject{{"id", 2}},
                            QJsonObject{{"id", 1}, {"n", "b"}}};
    const QJsonArray distinct = distinctBy(people, [](const QJsonValue& v) { return v["id"]; });
    ASSERT_EQ(distinct.size(), 2);
    EXPECT_EQ(distinct[0]["n"], QJsonValue("a")) << "the first item of a key is kept";
    EXPECT_EQ(cleanUppercaseString(QJsonValue(" ab12cd ")), "AB12CD");
    EXPECT_EQ(cleanLowercaseString(QJsonValue(42)), "42");
}

TEST(Helpers, MoneyIsInEurosAndInTheAppsLanguage)
{
    const QLocale saved;
    const QString language = Translator::instance().language();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(Translator::instance().load("en"));
    EXPECT_EQ(formatCurrency(12.5), "€12.50") << "euros, never the language's dollars";
    // French texts on an English or locale-less system: French money, as the server writes it.
    ASSERT_TRUE(Translator::instance().load("fr"));
    EXPECT_EQ(formatCurrency(1289.5), QStringLiteral(u"1\u202F289,50\u00A0€"));
    EXPECT_EQ(formatCents(1250), formatCurrency(12.5));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(formatCurrency(12.5), QStringLiteral(u"12,50\u00A0€"));
    // A system in the app's language keeps its region.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::Switzerland));
    EXPECT_EQ(appLocale().name(), "fr_CH");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
    EXPECT_EQ(appLocale().name(), "fr_FR");
    Translator::instance().load(language);
    QLocale::setDefault(saved);
}

// Qt's own texts (here the standard buttons', as the print dialog's) follow the app's language, from Qt's
// translations where the system holds them; English has none and reads Qt's own words.
TEST(Helpers, QtsOwnTextsFollowTheAppsLanguage)
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qt_fr.qm"))
        GTEST_SKIP() << "Qt's translations are not installed here (scripts/setup installs them)";
    const QString language = Translator::instance().language();
    const struct
    {
        const char* language;
        const char* cancel;
    } cases[] = {{"fr", "Annuler"}, {"de", "Abbrechen"}, {"en", "Cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(Translator::instance().load(c.language));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
    }
    Translator::instance().load(language.isEmpty() ? QStringLiteral("en") : language);
}

TEST(Helpers, DevicePredicatesAndLayout)
{
    TempStore store;
    struct Case
    {
        const char* sn;
        const char* model;
        bool virtualDevice, mobile, tablet;
        Layout layout;
    } cases[] = {
        {"1850012345", "A920", false, true, false, Layout::Phone},
        {"1850012346", "E800", false, false, false, Layout::Large},
        {"1850012347", "E700", false, false, false, Layout::Large},
        {"VIRTUALDEVICE", "WINDOWS", true, false, true, Layout::Large},
        {"VIRTUALDEVICE-X", "TABLET", true, false, true, Layout::Large},
        {"VIRTUALDEVICE", "MOBILE", true, true, false, Layout::Phone},
        {"123", "OTHER", false, false, false, Layout::None},
    };
    for (const Case& c : cases) {
        configBox().put("SN", c.sn);
        testenv::setDeviceModel(c.model);
        EXPECT_EQ(isVirtualDevice(), c.virtualDevice) << c.model;
        EXPECT_EQ(isMobileDevice(), c.mobile) << c.model;
        EXPECT_EQ(isTabletVirtualDevice(), c.tablet) << c.model;
        EXPECT_EQ(currentLayout(), c.layout) << c.model;
    }
    configBox().remove("SN");
    testenv::setDeviceModel({});
    EXPECT_FALSE(isVirtualDevice());
    EXPECT_FALSE(isMobileDevice());
}

TEST(Translations, LanguageChoiceAndPlurals)
{
    EXPECT_EQ(Translator::languageFor("fr_FR"), "fr");
    EXPECT_EQ(Translator::languageFor("de_CH"), "de");
    EXPECT_EQ(Translator::languageFor("en-GB"), "en");
    EXPECT_EQ(Translator::languageFor("iw_IL"), "fr") << "replaced by he, which has no catalogue";
    EXPECT_EQ(Translator::instance().language(), "en");
    EXPECT_EQ(i18n("general.close"), "Close");
    EXPECT_EQ(i18n("no.such.key"), "no.such.key") << "no fallback to another language";
}

TEST(Translations, EveryKeyExistsInTheThreeLanguages)
{
    QMap<QString, QStringList> keys;
    for (const QString& lang : Translator::supportedLanguages()) {
        Translator t;
        ASSERT_TRUE(t.load(lang));
        keys[lang] = t.keys();
        keys[lang].sort();
    }
    EXPECT_EQ(keys["fr"], keys["en"]);
    EXPECT_EQ(keys["fr"], keys["de"]);
}

// The catalogues of the areas are merged into one, the later area winning: a key that two areas
// give different texts would read one of them on both areas' screens.
TEST(Translations, NoKeyHasTwoTexts)
{
    const QDir root(QStringLiteral(":/locales"));
    for (const QString& lang : Translator::supportedLanguages()) {
        QStringList files{root.filePath(lang + QStringLiteral(".json"))};
        for (const QString& area : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            files.append(root.filePath(area + u'/' + lang + QStringLiteral(".json")));
        QHash<QString, std::pair<QString, QJsonValue>> firstText; // key -> (file, text)
        for (const QString& path : std::as_const(files)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const std::function<void(const QJsonObject&, const QString&)> walk = [&](const QJsonObject& map,
                                                                                     const QString& prefix) {
                for (auto it = map.begin(); it != map.end(); ++it) {
                    const QString key = prefix.isEmpty() ? it.key() : prefix + u'.' + it.key();
                    if (it.value().isObject()) {
                        walk(it.value().toObject(), key);
                        continue;
                    }
                    const auto seen = firstText.constFind(key);
                    if (seen == firstText.constEnd())
                        firstText.insert(key, {path, it.value()});
                    else
                        EXPECT_EQ(seen->second, it.value())
                            << qPrintable(key) << " in " << qPrintable(seen->first) << " and " << qPrintable(path);
                }
            };
            walk(QJsonDocument::fromJson(file.readAll()).object(), QString());
        }
    }
}

TEST(LoadTag, OnlyTheNewestLoadIsCurrent)
{
    LoadTag loads;
    const LoadTag::Tag first = loads.next();
    EXPECT_TRUE(loads.isCurrent(first));
    const LoadTag::Tag second = loads.next();
    EXPECT_FALSE(loads.isCurrent(first)) << "an older answer is dropped";
    EXPECT_TRUE(loads.isCurrent(second));
    loads.drop();
    EXPECT_FALSE(loads.isCurrent(second)) << "a dropped load's answer is not applied";
    const LoadTag::Tag third = loads.next();
    EXPECT_TRUE(loads.isCurrent(third));
    EXPECT_NE(third, second);
    EXPECT_EQ(loads.current(), third);
}
