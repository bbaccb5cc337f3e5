// The footer's date and time now, in Qt's own rendering of the system's
// locale: for systems whose own formats Qt's locale gives. The text is
// written in the report's code page, as the names and typed texts are
// (footerDateTimeInCodePage).
#include <QDateTime>
#include <QLocale>

#include "adapters/footer_date.h"

namespace varnolo {

std::string footerDateTimeNow()
{
    return footerDateTimeInCodePage(QDateTime::currentDateTime(), QLocale::system());
}

} // namespace varnolo
