// The footer's date and time now, in Qt's own rendering of the system's
// locale: for systems whose own formats Qt's locale gives.
#include <QDateTime>
#include <QLocale>

#include "app/footer_date.h"

namespace varnolo {

std::string footerDateTimeNow()
{
    return footerDateTime(QDateTime::currentDateTime(), QLocale::system()).toLocal8Bit().toStdString();
}

} // namespace varnolo
