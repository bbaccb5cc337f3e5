#include "adapters/footer_date.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include "adapters/ansi_text.h"
#include "engine/text/code_page.h"

namespace varnolo {

namespace {

// Calls `change` on every run of one pattern letter outside quoted text, and
// returns the format with each run replaced by what `change` gives.
template <typename Change>
QString rewriteFields(const QString& format, Change change)
{
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            result += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (!quoted && end < format.size() && format[end] == c)
            ++end;
        const QString run = format.mid(i, end - i);
        result += quoted ? run : change(run);
        i = end;
    }
    return result;
}

QString fourDigitYear(const QString& dateFormat)
{
    return rewriteFields(
        dateFormat, [](const QString& run) { return run.startsWith(u'y') ? QStringLiteral("yyyy") : run; });
}

// Qt 6.4 does not know the day-period letter "B" of newer locale data and
// would print it as it stands: the AM/PM marker is the nearest it knows.
QString knownFields(const QString& timeFormat)
{
    return rewriteFields(timeFormat, [](const QString& run) {
        return run.startsWith(u'B') ? QStringLiteral("AP") : run;
    });
}

// The time zone goes, and with it what only framed or led up to it: the
// brackets around it, a comma before it.
QString withoutTimeZone(const QString& timeFormat)
{
    QString format =
        rewriteFields(timeFormat, [](const QString& run) { return run.startsWith(u't') ? QString() : run; });
    // Brackets and commas of the locale's formats are plain, not quoted.
    static const QRegularExpression emptyBrackets(QStringLiteral("\\(\\s*\\)|\\[\\s*\\]"));
    static const QRegularExpression dangling(QStringLiteral("^[\\s,]+|[\\s,]+$"));
    return format.remove(emptyBrackets).remove(dangling).simplified();
}

// Whether the report's code page can hold the locale's morning and
// afternoon markers, which the footer then shows as they are, else as "AM"
// and "PM".
bool markersAreWritable(const QLocale& locale)
{
    return !firstUnwritable(locale.amText()) && !firstUnwritable(locale.pmText());
}

// `time` in the time format `format`, its marker fields ("AP", "ap", "A",
// "a", and "Ap" and "aP", the locale's own case) showing "AM" or "PM" in the
// field's case.
QString timeWithLatinMarker(const QTime& time, const QString& format, const QLocale& locale)
{
    const QString marker = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    // Each part of the format is shown with a marker field after it, so that
    // its hours are those of a 12-hour clock as they are beside a marker, and
    // that field's own text is cut off again.
    const auto partBefore = [&](const QString& part, const QString& field) {
        return locale.toString(time, part + field).chopped(locale.toString(time, field).size());
    };
    QString result;
    QString part;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (quoted || (c != u'A' && c != u'a')) {
            quoted = c == u'\'' ? !quoted : quoted;
            part += c;
            continue;
        }
        const QChar next = i + 1 < format.size() ? format[i + 1] : QChar();
        const bool pair = next == u'P' || next == u'p';
        const QString field = pair ? format.mid(i, 2) : QString(c);
        const bool ownCase = pair && (c == u'A') != (next == u'P');
        result += partBefore(part, field) + (ownCase     ? marker
                                             : c == u'A' ? marker.toUpper()
                                                         : marker.toLower());
        part.clear();
        i += pair ? 1 : 0;
    }
    // Without a marker the hours are those of a 24-hour clock.
    return part.size() == format.size() ? locale.toString(time, format)
                                        : result + partBefore(part, QStringLiteral("AP"));
}

// The footer's date and time; with `forCodePage`, with markers that the
// code page can hold.
QString footerText(const QDateTime& moment, const QLocale& locale, bool forCodePage)
{
    const QString date = locale.toString(moment.date(), footerDatePattern(locale));
    const QString timeFormat = footerTimePattern(locale);
    QString time = forCodePage && !markersAreWritable(locale)
                       ? timeWithLatinMarker(moment.time(), timeFormat, locale)
                       : locale.toString(moment.time(), timeFormat);
    // The footer's own full stop follows: an abbreviation's dot at the end
    // ("ч.") is not doubled.
    if (time.endsWith(u'.'))
        time.chop(1);
    return date + u' ' + time;
}

} // namespace

QString footerDatePattern(const QLocale& locale)
{
    return fourDigitYear(locale.dateFormat(QLocale::ShortFormat));
}

QString footerTimePattern(const QLocale& locale)
{
    return withoutTimeZone(knownFields(locale.timeFormat(QLocale::LongFormat)));
}

QString footerDateTime(const QDateTime& moment, const QLocale& locale)
{
    return footerText(moment, locale, false);
}

std::string footerDateTimeInCodePage(const QDateTime& moment, const QLocale& locale)
{
    return dateTimeToCodePage(utf16Of(footerText(moment, locale, true)));
}

} // namespace varnolo
