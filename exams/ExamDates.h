#pragma once
// Exam dates as the dialogs show and read them: always "dd.MM.yyyy", whatever
// the machine's locale, so a date typed on one machine reads the same on another.

#include <QDate>
#include <QString>
#include <optional>

#include "DataTypes.h"

namespace exam_dates {

inline constexpr const char* Format = "dd.MM.yyyy";

QDate ToQDate(TDate date);
TDate FromQDate(const QDate& date);
// The day part of the date as "dd.MM.yyyy".
QString DateText(TDate date);
// The date of a "dd.MM.yyyy" text; nothing for any other text.
std::optional<TDate> ParseDateText(const QString& text);
// Today without the time of day, from the system clock.
TDate Today();

} // namespace exam_dates
