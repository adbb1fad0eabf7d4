#pragma once
// Conversions between the program's own types and Qt's.

#include <QDateTime>
#include <QString>
#include <string>

#include "platform/db/value.h"

namespace ui {

inline QString toQString(const std::string& text) { return QString::fromStdString(text); }
inline std::string toStdString(const QString& text) { return text.toStdString(); }

// A date-time as Qt keeps it (a UTC wall-clock time, milliseconds); an invalid
// QDateTime stands for no value.
QDateTime toQDateTime(const db::DateTime& value);
db::DateTime fromQDateTime(const QDateTime& value);

}  // namespace ui
