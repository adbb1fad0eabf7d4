#include "platform/ui/qt_convert.h"

namespace ui {

QDateTime toQDateTime(const db::DateTime& value) {
    // fraction is in 1/10000 s
    return QDateTime(QDate(value.year, value.month, value.day),
                     QTime(value.hour, value.minute, value.second, value.fraction / 10),
                     Qt::UTC);  // no daylight-saving gaps: the value is a wall-clock time
}

db::DateTime fromQDateTime(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    return db::DateTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(),
                        t.msec() * 10};
}

}  // namespace ui
