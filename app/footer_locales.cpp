// footer_locales: the build's tool that writes the table of the footer's
// date and time for varnolo-report (quick_footer.cpp), from Qt's own locale
// data, so that the program renders the footer as Qt does without loading
// Qt. It takes every locale name that Qt knows, in each form an environment
// gives it (de_DE, de), and keeps those that the renderer without Qt
// (footer_pattern.h) renders, at every moment of its trials, into exactly
// the bytes of footerDateTimeInCodePage(), with ".UTF-8" or "@euro" after
// the name too; the program leaves the others to Qt.
//
//   footer_locales OUTPUT
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "adapters/ansi_text.h"
#include "adapters/footer_date.h"
#include "app/footer_pattern.h"
#include "engine/text/code_page.h"

namespace {

using varnolo::FooterLocale;
using varnolo::FooterMoment;

std::u16string text(const QString& s)
{
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

// Moments that show every hour, both day periods, every month and every
// digit in every place of each field.
std::vector<QDateTime> trialMoments()
{
    std::vector<QDateTime> moments;
    const int years[] = {2004, 1987, 2035, 2160, 2019};
    for (int i = 0; i < 48; ++i) {
        const QDate date(years[i % 5], i % 12 + 1, i % 3 == 2 ? 28 : (i * 7) % 27 + 1);
        moments.emplace_back(date, QTime(i % 24, (i * 13) % 60, (i * 29 + 7) % 60));
    }
    moments.emplace_back(QDate(2004, 12, 31), QTime(12, 0, 0));
    moments.emplace_back(QDate(2004, 1, 31), QTime(0, 0, 0));
    return moments;
}

FooterMoment momentOf(const QDateTime& moment)
{
    return {moment.date().year(), moment.date().month(),  moment.date().day(),
            moment.time().hour(), moment.time().minute(), moment.time().second()};
}

// What a table entry holds, as texts.
struct Entry {
    std::string name;
    std::u16string date, time, zero, am, pm, amUpper, pmUpper, amLower, pmLower;
    std::vector<std::u16string> months;
};

Entry entryOf(const std::string& name, const QLocale& locale)
{
    // Morning and afternoon markers that the report's code page cannot hold
    // are "AM" and "PM" in the footer.
    const bool latinMarkers =
        varnolo::firstUnwritable(locale.amText()) || varnolo::firstUnwritable(locale.pmText());
    const QString am = latinMarkers ? QStringLiteral("AM") : locale.amText();
    const QString pm = latinMarkers ? QStringLiteral("PM") : locale.pmText();
    Entry entry{name,
                text(varnolo::footerDatePattern(locale)),
                text(varnolo::footerTimePattern(locale)),
                text(locale.zeroDigit()),
                text(am),
                text(pm),
                text(am.toUpper()),
                text(pm.toUpper()),
                text(am.toLower()),
                text(pm.toLower())};
    if (entry.date.find(u"MMM") != std::u16string::npos) {
        for (int month = 1; month <= 12; ++month)
            entry.months.push_back(text(locale.monthName(month, QLocale::ShortFormat)));
    }
    return entry;
}

// Whether the renderer gives what Qt gives for `name`, and for it with a
// code set or a modifier after it, as an environment may name it.
bool rendersAsQt(const Entry& entry, const std::vector<QDateTime>& moments)
{
    std::vector<std::u16string_view> months(entry.months.begin(), entry.months.end());
    const FooterLocale locale{entry.name,
                              entry.date,
                              entry.time,
                              entry.zero,
                              entry.am,
                              entry.pm,
                              entry.amUpper,
                              entry.pmUpper,
                              entry.amLower,
                              entry.pmLower,
                              months.empty() ? nullptr : months.data()};
    const QString name = QString::fromStdString(entry.name);
    for (const QDateTime& moment : moments) {
        const auto rendered = varnolo::renderFooter(locale, momentOf(moment));
        if (!rendered)
            return false;
        for (const QString& form : {name, name + QStringLiteral(".UTF-8"), name + QStringLiteral("@euro")}) {
            // The footer's bytes: its digits and markers as the code page
            // holds them.
            if (varnolo::dateTimeToCodePage(*rendered) !=
                varnolo::footerDateTimeInCodePage(moment, QLocale(form)))
                return false;
        }
    }
    return true;
}

// The pools and rows of footer_table.h, each text put in the pool once.
class TableText {
public:
    std::string text(const std::map<std::string, Entry>& entries)
    {
        std::string rows, months;
        int monthCount = 0;
        for (const auto& [name, entry] : entries) {
            const std::size_t nameAt = names_.size();
            names_ += name;
            std::string monthsAt = "-1";
            if (!entry.months.empty()) {
                monthsAt = std::to_string(monthCount);
                for (const std::u16string& month : entry.months)
                    months += "    " + place(month) + ",\n";
                monthCount += 12;
            }
            rows += "    {" + std::to_string(nameAt) + ", " + std::to_string(name.size()) + ", " +
                    place(entry.date) + ", " + place(entry.time) + ", " + place(entry.zero) + ", " +
                    place(entry.am) + ", " + place(entry.pm) + ", " + place(entry.amUpper) + ", " +
                    place(entry.pmUpper) + ", " + place(entry.amLower) + ", " + place(entry.pmLower) + ", " +
                    monthsAt + "},\n";
        }
        std::string out = "// Written by footer_locales from Qt's locale data: do not edit.\n";
        out += "constexpr char names[] = \"" + names_ + "\";\n";
        out += "constexpr char16_t units[] = {";
        for (std::size_t i = 0; i < units_.size(); ++i)
            out += (i % 16 ? " " : "\n    ") + std::to_string(static_cast<unsigned>(units_[i])) + ",";
        out += "\n    0};\n";
        out += "constexpr Text months[] = {\n" + months + "    {}};\n";
        out += "constexpr Row rows[] = {\n" + rows + "};\n";
        return out;
    }

private:
    std::string place(const std::u16string& text)
    {
        auto found = places_.find(text);
        if (found == places_.end()) {
            found = places_.emplace(text, units_.size()).first;
            units_ += text;
        }
        return "{" + std::to_string(found->second) + ", " + std::to_string(text.size()) + "}";
    }

    std::string names_;
    std::u16string units_;
    std::map<std::u16string, std::size_t> places_;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: footer_locales OUTPUT\n", stderr);
        return 2;
    }
    // Every name of a locale as an environment gives it, and the C locale's.
    QSet<QString> names{QStringLiteral("C"), QStringLiteral("POSIX")};
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        names.insert(locale.name());
        names.insert(locale.bcp47Name());
        names.insert(QLocale::languageToCode(locale.language()));
    }
    const std::vector<QDateTime> moments = trialMoments();
    std::map<std::string, Entry> kept; // in byte order, for the program's binary search
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        Entry entry = entryOf(name.toStdString(), QLocale(name));
        if (rendersAsQt(entry, moments))
            kept.emplace(entry.name, std::move(entry));
    }
    const std::string out = TableText().text(kept);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(out.data(), static_cast<qint64>(out.size())) != static_cast<qint64>(out.size()) ||
        !file.flush()) {
        std::fprintf(stderr, "footer_locales: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("footer_locales: %zu of %lld locale names kept\n", kept.size(),
                static_cast<long long>(names.size()));
    return 0;
}
