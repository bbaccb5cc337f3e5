#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "app/footer_date.h"
#include "app/qt_platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace varnolo {
namespace {

struct DateCase {
    const char* locale;
    QTime time;
    const char* expected;
};

class FooterDateTime : public ::testing::TestWithParam<DateCase> {};

TEST_P(FooterDateTime, ShortDateWithFourDigitYearAndLongTimeWithoutZone)
{
    const QDateTime moment(QDate(2004, 1, 2), GetParam().time);
    EXPECT_EQ(footerDateTime(moment, QLocale(QString::fromLatin1(GetParam().locale))).toStdString(),
              GetParam().expected);
}

const DateCase dates[] = {
    {"en_US", QTime(15, 4, 5), "1/2/2004 3:04:05 PM"}, {"en_US", QTime(9, 30, 0), "1/2/2004 9:30:00 AM"},
    {"en_US", QTime(0, 0, 7), "1/2/2004 12:00:07 AM"}, {"en_GB", QTime(15, 4, 5), "02/01/2004 15:04:05"},
    {"de_DE", QTime(15, 4, 5), "02.01.2004 15:04:05"}, {"fr_FR", QTime(15, 4, 5), "02/01/2004 15:04:05"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FooterDateTime, ::testing::ValuesIn(dates));

#ifndef _WIN32 // Windows' clock reads no TZ
// Sets the process's time zone for the life of the object.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone()
    {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> previous_;
};

// The tests run in US English: the footer shows the wall clock of the
// user's time zone, in the user's locale. Fourteen hours east of UTC the
// hour (and mostly the day) differ from UTC's.
TEST(FooterDateTime, PlatformShowsTheLocalClock)
{
    const TimeZone zone("XYZ-14");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const auto local = [&] {
        const QDateTime utc = QDateTime::currentDateTimeUtc().addSecs(14 * 3600);
        return footerDateTime(QDateTime(utc.date(), utc.time()), us).toStdString();
    };
    const std::string before = local();
    const std::string shown = QtPlatform().dateTimeText();
    const std::string after = local();
    EXPECT_TRUE(shown == before || shown == after) << shown << " is not " << before;
}
#endif

#ifdef _WIN32
// Sets one of the user's own formats for the life of the object.
class UserFormat {
public:
    UserFormat(LCTYPE type, const wchar_t* format)
        : type_(type)
    {
        wchar_t old[100] = {};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, type, old, 100);
        previous_ = old;
        SetLocaleInfoW(LOCALE_USER_DEFAULT, type, format);
    }
    ~UserFormat() { SetLocaleInfoW(LOCALE_USER_DEFAULT, type_, previous_.c_str()); }

private:
    LCTYPE type_;
    std::wstring previous_;
};

// The footer follows the formats the user set in Windows, not the
// language's usual ones.
TEST(FooterDateTime, FollowsTheUsersOwnWindowsFormats)
{
    const UserFormat date(LOCALE_SSHORTDATE, L"yyyy-MM-dd");
    const UserFormat time(LOCALE_STIMEFORMAT, L"HH.mm.ss");
    const QString shown = QString::fromLocal8Bit(QtPlatform().dateTimeText());
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}\\.\\d{2}$"));
    EXPECT_TRUE(form.match(shown).hasMatch()) << shown.toStdString();
}
#endif

} // namespace
} // namespace varnolo
