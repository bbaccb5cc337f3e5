#include "adapters/footer_date.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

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
    const QString date = locale.toString(moment.date(), footerDatePattern(locale));
    QString time = locale.toString(moment.time(), footerTimePattern(locale));
    // The footer's own full stop follows: an abbreviation's dot at the end
    // ("ч.") is not doubled.
    if (time.endsWith(u'.'))
        time.chop(1);
    return date + u' ' + time;
}

} // namespace varnolo
