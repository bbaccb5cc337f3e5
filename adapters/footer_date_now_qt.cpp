// The footer's date and time now, in Qt's own rendering of the system's
// locale: for systems whose own formats Qt's locale gives. The text is
// written in the report's code page, as the names and typed texts are.
#include <QDateTime>
#include <QLocale>

#include "adapters/footer_date.h"
#include "engine/text/code_page.h"

namespace varnolo {

std::string footerDateTimeNow()
{
    const QString text = footerDateTime(QDateTime::currentDateTime(), QLocale::system());
    return toCodePage(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<std::size_t>(text.size())));
}

} // namespace varnolo
