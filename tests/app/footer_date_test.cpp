#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "adapters/footer_date.h"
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

void PrintTo(const DateCase& row, std::ostream* out)
{
    *out << row.locale << ' ' << row.time.toString(Qt::ISODate).toStdString();
}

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
    // The time zone goes with its brackets or the comma before it; a final
    // dot is left to the footer; a day period is shown as AM/PM.
    {"fa_IR", QTime(15, 4, 5), "۲۰۰۴/۱/۲ ۱۵:۰۴:۰۵"}, {"nds_DE", QTime(15, 4, 5), "2.01.2004 Klock 15.04:05"},
    {"be_BY", QTime(15, 4, 5), "2.01.2004 15:04:05"}, {"bg_BG", QTime(15, 4, 5), "2.01.2004 г. 15:04:05 ч"},
    {"zh_TW", QTime(15, 4, 5), "2004/1/2 下午3:04:05"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FooterDateTime, ::testing::ValuesIn(dates));

// The footer's bytes in the report's code page: digits of other scripts as
// ASCII digits, a direction mark left out, morning and afternoon markers the
// code page cannot hold as AM and PM, the hours still of a 12-hour clock.
// Other characters it lacks are "?" as in the rest of the report.
class FooterInCodePage : public ::testing::TestWithParam<DateCase> {};

TEST_P(FooterInCodePage, KeepsItsDigitsAndMarkersReadable)
{
    const QDateTime moment(QDate(2004, 1, 2), GetParam().time);
    EXPECT_EQ(footerDateTimeInCodePage(moment, QLocale(QString::fromLatin1(GetParam().locale))),
              GetParam().expected);
}

const DateCase codePageDates[] = {
    // As they always were.
    {"en_US", QTime(15, 4, 5), "1/2/2004 3:04:05 PM"},
    {"de_DE", QTime(15, 4, 5), "02.01.2004 15:04:05"},
    {"fr_FR", QTime(9, 4, 5), "02/01/2004 09:04:05"},
    {"bg_BG", QTime(15, 4, 5), "2.01.2004 ?. 15:04:05 ?"},
    {"ja_JP", QTime(15, 4, 5), "2004/01/02 15?04?05?"},
    // Digits.
    {"fa_IR", QTime(15, 4, 5), "2004/1/2 15:04:05"},
    {"my_MM", QTime(9, 4, 5), "02-01-2004 09:04:05"},
    {"ne_NP", QTime(15, 4, 5), "2004/1/2 15:04:05"},
    // Digits and markers.
    {"ar_EG", QTime(15, 4, 5), "2/1/2004 3:04:05 PM"},
    {"ar_EG", QTime(9, 4, 5), "2/1/2004 9:04:05 AM"},
    {"bn_BD", QTime(15, 4, 5), "2/1/2004 3:04:05 PM"},
    {"mr_IN", QTime(0, 4, 5), "2/1/2004 12:04:05 AM"},
    // Markers, wherever the format puts them.
    {"el_GR", QTime(15, 4, 5), "2/1/2004 3:04:05 PM"},
    {"el_GR", QTime(11, 4, 5), "2/1/2004 11:04:05 AM"},
    {"ko_KR", QTime(15, 4, 5), "2004. 1. 2. PM 3? 4? 5?"},
    {"zh_TW", QTime(15, 4, 5), "2004/1/2 PM3:04:05"},
    {"ee_GH", QTime(12, 4, 5), "1/2/2004 PM ga 12:04:05"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FooterInCodePage, ::testing::ValuesIn(codePageDates));

// In every locale of Qt's the footer's bytes hold a digit for each of its
// digits, and a 12-hour clock's morning and afternoon stay apart.
TEST(FooterInCodePage, EveryLocaleKeepsItsDigitsAndItsHalfOfTheDay)
{
    const QDate day(2004, 1, 2);
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        const QString shown = footerDateTime(QDateTime(day, QTime(3, 4, 7)), locale);
        const std::string morning = footerDateTimeInCodePage(QDateTime(day, QTime(3, 4, 7)), locale);
        const std::string afternoon = footerDateTimeInCodePage(QDateTime(day, QTime(15, 4, 7)), locale);
        SCOPED_TRACE(locale.name().toStdString() + ": " + morning);
        const QList<uint> characters = shown.toUcs4();
        const auto digits = std::count_if(characters.begin(), characters.end(), [](uint c) {
            return QChar::category(char32_t(c)) == QChar::Number_DecimalDigit;
        });
        EXPECT_EQ(std::count_if(morning.begin(), morning.end(), [](char c) { return c >= '0' && c <= '9'; }),
                  digits);
        EXPECT_NE(morning.find("2004"), std::string::npos);
        if (!locale.timeFormat(QLocale::LongFormat).contains(u'H')) {
            EXPECT_NE(morning, afternoon);
        }
    }
}

// The footer as the report ends, in each of Qt's locales: the date with its
// four-digit year, the time to the second, no time zone and nothing it
// leaves behind, and one full stop at the end.
TEST(FooterDateTime, EveryLocaleGivesAWholeFooter)
{
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime moment(QDate(2004, 1, 2), QTime(15, 4, 7), berlin);
    static const QRegularExpression emptyBrackets(QStringLiteral("[(\\[（【]\\s*[)\\]）】]"));
    static const QRegularExpression latinLetter(QStringLiteral("[A-Za-z]"));
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 100);
    for (const QLocale& locale : locales) {
        const QString dateTime = footerDateTime(moment, locale);
        const QString footer = QStringLiteral("Printing Date & Time: ") + dateTime + u'.';
        SCOPED_TRACE(locale.name().toStdString() + ": " + footer.toStdString());
        EXPECT_FALSE(footer.contains(emptyBrackets));
        EXPECT_FALSE(footer.endsWith(QStringLiteral("..")));
        EXPECT_FALSE(footer.endsWith(QStringLiteral(",.")) || footer.endsWith(QStringLiteral(" .")));
        EXPECT_EQ(dateTime, dateTime.trimmed());
        EXPECT_FALSE(dateTime.contains(QStringLiteral("  ")));
        QLocale digits = locale;
        digits.setNumberOptions(QLocale::OmitGroupSeparator);
        EXPECT_TRUE(dateTime.contains(digits.toString(2004)));
        EXPECT_TRUE(dateTime.contains(digits.toString(7))); // the seconds
        EXPECT_FALSE(dateTime.contains(moment.timeZoneAbbreviation()));
        EXPECT_FALSE(dateTime.contains(berlin.displayName(moment, QTimeZone::LongName, locale)));
    }
}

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
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const std::string shown = QtPlatform().dateTimeText();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    // Any second from the one before the call to the one after it.
    std::vector<std::string> seconds;
    for (QDateTime second = before.addMSecs(-before.time().msec()); second <= after;
         second = second.addSecs(1)) {
        const QDateTime local = second.addSecs(14 * 3600);
        seconds.push_back(footerDateTime(QDateTime(local.date(), local.time()), us).toStdString());
    }
    EXPECT_NE(std::find(seconds.begin(), seconds.end(), shown), seconds.end())
        << shown << " is not " << seconds.front();
}
#endif

#ifdef _WIN32
// The user's own formats, as the registry keeps them: every value of the
// key is put back as it was at the end of the object's life, and every
// value added meanwhile removed, whatever the checks found. The other
// programs of the Wine prefix read them too: the test runs alone
// (tests/CMakeLists.txt).
class UserFormats {
public:
    UserFormats()
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_READ | KEY_SET_VALUE, nullptr, &key_,
                        nullptr);
        saved_ = values();
    }
    ~UserFormats()
    {
        for (const auto& [name, value] : values()) {
            if (!saved_.contains(name))
                RegDeleteValueW(key_, name.c_str());
        }
        for (const auto& [name, value] : saved_)
            RegSetValueExW(key_, name.c_str(), 0, value.type, value.data.data(), DWORD(value.data.size()));
        RegCloseKey(key_);
    }
    UserFormats(const UserFormats&) = delete;
    UserFormats& operator=(const UserFormats&) = delete;

    void set(LCTYPE type, const wchar_t* format) { SetLocaleInfoW(LOCALE_USER_DEFAULT, type, format); }

private:
    static constexpr const wchar_t* keyName = L"Control Panel\\International";

    struct Value {
        DWORD type = 0;
        std::vector<BYTE> data;
    };

    std::map<std::wstring, Value> values() const
    {
        std::map<std::wstring, Value> all;
        for (DWORD index = 0;; ++index) {
            wchar_t name[256];
            DWORD nameSize = 256;
            Value value;
            value.data.resize(4096);
            DWORD dataSize = DWORD(value.data.size());
            if (RegEnumValueW(key_, index, name, &nameSize, nullptr, &value.type, value.data.data(),
                              &dataSize) != ERROR_SUCCESS)
                break;
            value.data.resize(dataSize);
            all.emplace(name, std::move(value));
        }
        return all;
    }

    HKEY key_ = nullptr;
    std::map<std::wstring, Value> saved_;
};

// Markers that the ANSI code page cannot hold are AM and PM, in the user's
// own time format.
TEST(FooterDateTime, MarkersBeyondTheCodePageAreAmAndPm)
{
    UserFormats formats;
    formats.set(LOCALE_SSHORTDATE, L"yyyy-MM-dd");
    formats.set(LOCALE_STIMEFORMAT, L"tt h:mm:ss");
    formats.set(LOCALE_S1159, L"\uC624\uC804");
    formats.set(LOCALE_S2359, L"\uC624\uD6C4");
    const QString shown = QString::fromLocal8Bit(QtPlatform().dateTimeText());
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2} (AM|PM) \\d{1,2}:\\d{2}:\\d{2}$"));
    EXPECT_TRUE(form.match(shown).hasMatch()) << shown.toStdString();
}

// The footer follows the formats the user set in Windows, not the
// language's usual ones.
TEST(FooterDateTime, FollowsTheUsersOwnWindowsFormats)
{
    UserFormats formats;
    formats.set(LOCALE_SSHORTDATE, L"yyyy-MM-dd");
    formats.set(LOCALE_STIMEFORMAT, L"HH.mm.ss");
    const QString shown = QString::fromLocal8Bit(QtPlatform().dateTimeText());
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}\\.\\d{2}$"));
    EXPECT_TRUE(form.match(shown).hasMatch()) << shown.toStdString();
}
#endif

} // namespace
} // namespace varnolo
