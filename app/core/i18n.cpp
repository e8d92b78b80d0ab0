#include "core/i18n.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <optional>

namespace {

void flatten(const QJsonObject& object, const QString& prefix, QHash<QString, QString>& out)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = prefix.isEmpty() ? it.key() : prefix + u'.' + it.key();
        if (it.value().isObject())
            flatten(it.value().toObject(), key, out);
        else
            out.insert(key, it.value().toString());
    }
}

QString substitute(QString text, I18nArgs args)
{
    for (const auto& [name, value] : args)
        text.replace(u'{' + name + u'}', value);
    return text;
}

// Qt's own texts (the print and file dialogs, the standard buttons) follow the app's language: Qt's
// catalogue "qt_<language>" (which draws in those of its modules) from Qt's translations folder, in
// place of the one loaded before. Without it (the English texts have none, or the system does not
// hold Qt's translations), Qt speaks its own English.
void loadQtTranslations(const QString& language)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qt_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

const QStringList kPluralForms{QStringLiteral("zero"), QStringLiteral("one"),  QStringLiteral("two"),
                               QStringLiteral("few"),  QStringLiteral("many"), QStringLiteral("other")};

} // namespace

Translator& Translator::instance()
{
    static Translator translator;
    return translator;
}

const QStringList& Translator::supportedLanguages()
{
    static const QStringList languages{QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("de")};
    return languages;
}

QString Translator::languageFor(const QString& localeName)
{
    QString code = localeName.section(u'_', 0, 0).section(u'-', 0, 0).toLower();
    static const QHash<QString, QString> deprecated{{QStringLiteral("iw"), QStringLiteral("he")},
                                                    {QStringLiteral("in"), QStringLiteral("id")},
                                                    {QStringLiteral("ji"), QStringLiteral("yi")},
                                                    {QStringLiteral("jw"), QStringLiteral("jv")},
                                                    {QStringLiteral("mo"), QStringLiteral("ro")}};
    code = deprecated.value(code, code);
    // Only three catalogues exist; showing raw keys to a user whose system speaks another language
    // would leave the till unusable, so those users get the venues' own language.
    return supportedLanguages().contains(code) ? code : QStringLiteral("fr");
}

bool Translator::load(const QString& language, const QString& folder)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(":/locales") : folder);
    // The main catalogue, then the catalogues of each area in sub-folders.
    QStringList files{dir.filePath(language + QStringLiteral(".json"))};
    for (const QString& area : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        files.append(dir.filePath(area + u'/' + language + QStringLiteral(".json")));
    QHash<QString, QString> texts;
    bool any = false;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            qWarning("translations: %s is not a JSON object", qPrintable(path));
            continue;
        }
        flatten(doc.object(), QString(), texts);
        any = true;
    }
    if (!any)
        return false;
    m_texts = std::move(texts);
    m_language = language;
    ++m_loads;
    // Qt's own texts speak the same language.
    loadQtTranslations(language);
    return true;
}

QString Translator::text(const QString& key, I18nArgs args) const
{
    auto it = m_texts.constFind(key);
    if (it == m_texts.constEnd()) {
        // A plural entry asked for without a count reads its "other" form.
        it = m_texts.constFind(key + QStringLiteral(".other"));
        if (it == m_texts.constEnd())
            return key;
    }
    return substitute(*it, args);
}

QString Translator::plural(const QString& key, qint64 count, I18nArgs args) const
{
    QString form;
    if (count == 0 && m_texts.contains(key + QStringLiteral(".zero")))
        form = QStringLiteral("zero");
    else if (count == 1 || (m_language == u"fr" && count == 0))
        form = QStringLiteral("one");
    else
        form = QStringLiteral("other");
    QString text = m_texts.value(key + u'.' + form);
    if (text.isEmpty())
        text = m_texts.value(key + QStringLiteral(".other"), m_texts.value(key, key));
    text.replace(QStringLiteral("{}"), QString::number(count));
    text.replace(QStringLiteral("{count}"), QString::number(count));
    return substitute(text, args);
}

QStringList Translator::keys() const
{
    QStringList out;
    for (auto it = m_texts.begin(); it != m_texts.end(); ++it) {
        QString key = it.key();
        const QString last = key.section(u'.', -1);
        if (kPluralForms.contains(last))
            key = key.section(u'.', 0, -2);
        if (!out.contains(key))
            out.append(key);
    }
    return out;
}

QLocale appLocale()
{
    // Money is written on every repaint of a list: the locale is worked out again only when the
    // language or the default locale changed.
    struct Cached
    {
        QString language;
        QLocale byDefault;
        QLocale result;
    };
    thread_local std::optional<Cached> cached;
    const QString language = Translator::instance().language();
    const QLocale byDefault;
    if (!cached || cached->language != language || cached->byDefault != byDefault) {
        const QLocale ofLanguage(language.isEmpty() ? QStringLiteral("fr") : language);
        cached = Cached{language, byDefault, byDefault.language() == ofLanguage.language() ? byDefault : ofLanguage};
    }
    return cached->result;
}

QString i18n(const QString& key, I18nArgs args) { return Translator::instance().text(key, args); }
QString i18nPlural(const QString& key, qint64 count, I18nArgs args)
{
    return Translator::instance().plural(key, count, args);
}
