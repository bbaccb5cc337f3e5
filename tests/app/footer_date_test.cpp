#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include "app/qt_platform.h"

namespace varnolo {
namespace {

struct DateCase {
    const char* locale;
    const char* expected;
};

class FooterDateTime : public ::testing::TestWithParam<DateCase> {};

TEST_P(FooterDateTime, ShortDateWithFourDigitYearAndLongTimeWithoutZone)
{
    const QDateTime moment(QDate(2004, 1, 2), QTime(15, 4, 5));
    EXPECT_EQ(footerDateTime(moment, QLocale(QString::fromLatin1(GetParam().locale))).toStdString(),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FooterDateTime,
                         ::testing::Values(DateCase{"en_US", "1/2/2004 3:04:05 PM"},
                                           DateCase{"en_GB", "02/01/2004 15:04:05"},
                                           DateCase{"de_DE", "02.01.2004 15:04:05"},
                                           DateCase{"fr_FR", "02/01/2004 15:04:05"}),
                         [](const auto& info) { return std::string(info.param.locale); });

TEST(FooterDateTime, MorningInUsEnglish)
{
    const QDateTime moment(QDate(2026, 12, 22), QTime(9, 30, 0));
    EXPECT_EQ(footerDateTime(moment, QLocale(QLocale::English, QLocale::UnitedStates)).toStdString(),
              "12/22/2026 9:30:00 AM");
}

// The tests run in US English: the platform renders the clock in
// the user's locale.
TEST(FooterDateTime, PlatformUsesTheSystemLocale)
{
    const QString now = QString::fromStdString(QtPlatform().dateTimeText());
    static const QRegularExpression usForm(
        QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d{2}:\\d{2} [AP]M$"));
    EXPECT_TRUE(usForm.match(now).hasMatch()) << now.toStdString();
}

} // namespace
} // namespace varnolo
