// The desktop services of a report run, on Qt: the clipboard, the date and
// time in the user's locale, error messages and the end of the program.
#pragma once

#include <QString>

#include "engine/report_run.h"

class QDateTime;
class QLocale;

namespace varnolo {

class QtPlatform : public Platform {
public:
    // `text` is a file name: the clipboard gets it readably, with its bytes
    // beside it for the output-file dialog.
    void setClipboardText(const std::string& text) override;
    std::string dateTimeText() override;
    void showError(const std::string& message) override;
    void endProgram(int status) override;
};

// `moment` as the locale's short date with a four-digit year, a blank and
// its long time without a time-zone name: "1/2/2004 3:04:05 PM" in US
// English.
QString footerDateTime(const QDateTime& moment, const QLocale& locale);

} // namespace varnolo
