#include "core/date_format.h"

#include "core/dates.h"
#include "core/i18n.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// A read-only ICU view of Qt's UTF-16 text: no copy.
icu::UnicodeString aliasOf(QStringView text)
{
    return icu::UnicodeString(false, icu::ConstChar16Ptr(text.utf16()), int32_t(text.size()));
}

QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

struct ViewHash
{
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
};

std::u16string_view stdView(QStringView text) { return std::u16string_view(text.utf16(), size_t(text.size())); }

// Everything one locale needs: the generator is costly to make (it loads the locale's data), and so
// are the formats, so both are made once and kept.
struct LocaleFormats
{
    QString name;
    icu::Locale locale;
    std::unique_ptr<icu::DateTimePatternGenerator> generator;
    std::unordered_map<std::u16string, std::unique_ptr<icu::SimpleDateFormat>, ViewHash, std::equal_to<>> formats;
};

LocaleFormats* localeFormats(QStringView name)
{
    // ICU formats keep a calendar they write into while formatting: one set per thread.
    thread_local std::vector<std::unique_ptr<LocaleFormats>> cache;
    for (const auto& entry : cache)
        if (entry->name == name)
            return entry.get();
    auto entry = std::make_unique<LocaleFormats>();
    entry->name = name.toString();
    UErrorCode status = U_ZERO_ERROR;
    // Both "en_GB" and "en-GB" name the same locale.
    const QByteArray tag = entry->name.toLatin1().replace('_', '-');
    entry->locale = icu::Locale::forLanguageTag(tag.constData(), status);
    if (U_SUCCESS(status))
        entry->generator.reset(icu::DateTimePatternGenerator::createInstance(entry->locale, status));
    if (U_FAILURE(status))
        entry->generator.reset();
    cache.push_back(std::move(entry));
    return cache.back().get();
}

icu::UnicodeString bestPattern(LocaleFormats& formats, QStringView skeleton)
{
    if (!formats.generator)
        return icu::UnicodeString();
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString pattern = formats.generator->getBestPattern(aliasOf(skeleton), status);
    return U_SUCCESS(status) ? pattern : icu::UnicodeString();
}

icu::SimpleDateFormat* formatFor(QStringView skeleton, QStringView localeName)
{
    LocaleFormats* formats = localeFormats(localeName);
    const auto found = formats->formats.find(stdView(skeleton));
    if (found != formats->formats.end())
        return found->second.get();
    std::unique_ptr<icu::SimpleDateFormat> format;
    const icu::UnicodeString pattern = bestPattern(*formats, skeleton);
    if (!pattern.isEmpty()) {
        UErrorCode status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(pattern, formats->locale, status);
        if (U_SUCCESS(status)) {
            const QByteArray zone = parisZone().id();
            format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
        } else {
            format.reset();
        }
    }
    // A failure is kept too (as no format), so that a bad skeleton is not retried on every repaint.
    auto& slot = formats->formats[std::u16string(stdView(skeleton))];
    slot = std::move(format);
    return slot.get();
}

// The same locale as Qt's texts (numbers, money, calendars) so that one screen never mixes two.
QString appLocaleName() { return appLocale().bcp47Name(); }

} // namespace

QString formatSkeleton(const QDateTime& when, QStringView skeleton)
{
    return formatSkeleton(when, skeleton, appLocaleName());
}

QString dayAndTimeText(const QString& isoText, bool organisationZone)
{
    const std::optional<QDateTime> when = instantOf(isoText, organisationZone);
    return when ? dayAndTimeText(*when) : QString();
}

QString dayAndTimeText(const QDateTime& when)
{
    return formatSkeleton(when, u"yMd") + u' ' + formatSkeleton(when, u"jm");
}

QString formatSkeleton(const QDateTime& when, QStringView skeleton, QStringView localeName)
{
    if (!when.isValid())
        return QString();
    icu::SimpleDateFormat* format = formatFor(skeleton, localeName);
    if (!format)
        return QString();
    icu::UnicodeString text;
    format->format(UDate(when.toMSecsSinceEpoch()), text);
    return toQString(text);
}

QString skeletonPattern(QStringView skeleton, QStringView localeName)
{
    return toQString(bestPattern(*localeFormats(localeName), skeleton));
}
