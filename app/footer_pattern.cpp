#include "app/footer_pattern.h"

#include <algorithm>

namespace varnolo {

namespace {

// How many times the character at `at` stands there in a row.
std::size_t repeatCount(std::u16string_view pattern, std::size_t at)
{
    std::size_t end = at + 1;
    while (end < pattern.size() && pattern[end] == pattern[at])
        ++end;
    return end - at;
}

// Quoted text from the quote at `at` on, as Qt reads it: "''" is a quote,
// inside a quoted text as outside it; a quote that is not closed runs to the
// end. Moves `at` past it.
std::u16string quotedText(std::u16string_view pattern, std::size_t& at)
{
    ++at;
    if (at == pattern.size())
        return {};
    if (pattern[at] == u'\'') {
        ++at;
        return u"'";
    }
    std::u16string text;
    while (at < pattern.size()) {
        if (pattern[at] == u'\'') {
            if (at + 1 < pattern.size() && pattern[at + 1] == u'\'') {
                text += u'\'';
                at += 2;
            } else {
                break;
            }
        } else {
            text += pattern[at++];
        }
    }
    if (at < pattern.size())
        ++at;
    return text;
}

// `value` in the locale's digits, at least `width` of them.
std::u16string number(const FooterLocale& locale, int value, std::size_t width = 1)
{
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    std::u16string text;
    for (const char digit : digits) {
        std::u16string unit(locale.zero);
        unit.back() = static_cast<char16_t>(unit.back() + (digit - '0'));
        text += unit;
    }
    return text;
}

// Whether the time pattern shows a day period: then hours count to 12.
bool showsDayPeriod(std::u16string_view pattern)
{
    for (std::size_t at = 0; at < pattern.size();) {
        if (pattern[at] == u'\'') {
            quotedText(pattern, at);
            continue;
        }
        if (pattern[at] == u'a' || pattern[at] == u'A')
            return true;
        ++at;
    }
    return false;
}

// One field of the date: false where only Qt can write it.
bool putDateField(const FooterLocale& locale, const FooterMoment& moment, char16_t letter,
                  std::size_t& repeat, std::u16string& out)
{
    switch (letter) {
    case u'y':
        if (repeat >= 4) {
            repeat = 4;
            out += number(locale, moment.year, 4);
        } else if (repeat >= 2) {
            repeat = 2;
            out += number(locale, moment.year % 100, 2);
        } else {
            out += letter;
        }
        return true;
    case u'M':
        repeat = std::min<std::size_t>(repeat, 4);
        if (repeat <= 2) {
            out += number(locale, moment.month, repeat);
            return true;
        }
        if (repeat == 3 && locale.months) {
            out += locale.months[moment.month - 1];
            return true;
        }
        return false;
    case u'd':
        repeat = std::min<std::size_t>(repeat, 4);
        if (repeat > 2)
            return false;
        out += number(locale, moment.day, repeat);
        return true;
    default: out.append(repeat, letter); return true;
    }
}

// One field of the time: false where only Qt can write it.
bool putTimeField(const FooterLocale& locale, const FooterMoment& moment, std::u16string_view pattern,
                  std::size_t at, std::size_t& repeat, std::u16string& out)
{
    const char16_t letter = pattern[at];
    switch (letter) {
    case u'h': {
        repeat = std::min<std::size_t>(repeat, 2);
        int hour = moment.hour;
        if (showsDayPeriod(pattern))
            hour = hour > 12 ? hour - 12 : hour == 0 ? 12 : hour;
        out += number(locale, hour, repeat);
        return true;
    }
    case u'H':
    case u'm':
    case u's': {
        repeat = std::min<std::size_t>(repeat, 2);
        const int value = letter == u'H' ? moment.hour : letter == u'm' ? moment.minute : moment.second;
        out += number(locale, value, repeat);
        return true;
    }
    case u'A':
    case u'a': {
        const bool morning = moment.hour < 12;
        repeat = 1;
        const char16_t next = at + 1 < pattern.size() ? pattern[at + 1] : u'\0';
        if (next == u'p' || next == u'P')
            ++repeat;
        if (letter == u'A' && (repeat == 1 || next == u'P'))
            out += morning ? locale.amUpper : locale.pmUpper;
        else if (letter == u'a' && (repeat == 1 || next == u'p'))
            out += morning ? locale.amLower : locale.pmLower;
        else
            out += morning ? locale.am : locale.pm;
        return true;
    }
    case u'z':
    case u't': return false;
    default: out.append(repeat, letter); return true;
    }
}

template <typename PutField>
bool render(std::u16string_view pattern, std::u16string& out, PutField putField)
{
    for (std::size_t at = 0; at < pattern.size();) {
        if (pattern[at] == u'\'') {
            out += quotedText(pattern, at);
            continue;
        }
        std::size_t repeat = repeatCount(pattern, at);
        if (!putField(at, repeat))
            return false;
        at += repeat;
    }
    return true;
}

} // namespace

std::optional<std::u16string> renderFooter(const FooterLocale& locale, const FooterMoment& moment)
{
    std::u16string date;
    if (!render(locale.date, date, [&](std::size_t at, std::size_t& repeat) {
            return putDateField(locale, moment, locale.date[at], repeat, date);
        }))
        return std::nullopt;
    std::u16string time;
    if (!render(locale.time, time, [&](std::size_t at, std::size_t& repeat) {
            return putTimeField(locale, moment, locale.time, at, repeat, time);
        }))
        return std::nullopt;
    // The footer's own full stop follows, as footerDateTime() leaves it.
    if (!time.empty() && time.back() == u'.')
        time.pop_back();
    return date + u' ' + time;
}

} // namespace varnolo
