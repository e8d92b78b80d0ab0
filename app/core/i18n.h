#pragma once
// UI texts by dotted key from the JSON catalogues (French, English, German). A value may hold plural
// forms ({"zero", "one", "other"}); "{name}" marks are replaced by the given arguments.

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

using I18nArgs = std::initializer_list<std::pair<QString, QString>>;

class Translator
{
public:
    static Translator& instance();

    static const QStringList& supportedLanguages(); // "fr", "en", "de"
    // The display language for a platform locale name ("fr_FR", "iw_IL"): its language code with
    // deprecated codes replaced; a language without a catalogue falls back to French.
    static QString languageFor(const QString& localeName);

    // Loads the catalogue of `language` from the app's resources (or `folder` when given).
    bool load(const QString& language, const QString& folder = QString());
    QString language() const { return m_language; }
    // Counts the catalogues loaded: a text made from the catalogue stays right while it is unchanged.
    quint64 loads() const { return m_loads; }

    bool contains(const QString& key) const { return m_texts.contains(key); }
    QString text(const QString& key, I18nArgs args = {}) const;
    QString plural(const QString& key, qint64 count, I18nArgs args = {}) const;
    // Every key of the loaded catalogue (plural keys once, without their form).
    QStringList keys() const;

private:
    QString m_language;
    QHash<QString, QString> m_texts; // flattened: "general.close", "x.y.one", ...
    quint64 m_loads = 0;
};

// The locale every date, number and money text is written in: the app's language (French before a
// catalogue is loaded), in the region of the default locale when that locale speaks the same
// language (a Swiss till keeps "fr_CH"), otherwise in the language's main region. A French till on
// a system without a locale ("C") or in another language writes "décembre" and "289,90 €", never
// "December" and "289.90€".
QLocale appLocale();

// The translation of `key` in the current language; the key itself when the catalogue lacks it.
QString i18n(const QString& key, I18nArgs args = {});
QString i18nPlural(const QString& key, qint64 count, I18nArgs args = {});
