#include "app/footer_date.h"

#include <QDateTime>
#include <QLocale>

#ifdef _WIN32
#include "app/windows_date_time.h"
#endif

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

QString withoutTimeZone(const QString& timeFormat)
{
    return rewriteFields(timeFormat,
                         [](const QString& run) { return run.startsWith(u't') ? QString() : run; })
        .simplified();
}

} // namespace

QString footerDateTime(const QDateTime& moment, const QLocale& locale)
{
    const QString date =
        locale.toString(moment.date(), fourDigitYear(locale.dateFormat(QLocale::ShortFormat)));
    const QString time =
        locale.toString(moment.time(), withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
    return date + u' ' + time;
}

std::string footerDateTimeNow()
{
#ifdef _WIN32
    return windowsDateTimeNow();
#else
    return footerDateTime(QDateTime::currentDateTime(), QLocale::system()).toLocal8Bit().toStdString();
#endif
}

} // namespace varnolo
