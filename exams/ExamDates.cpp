/*
 * Converts between the program's day-count TDate and QDate, and writes and reads dates in the
 * fixed Format, whatever the locale.
 */
#include "ExamDates.h"

#include <cmath>

namespace exam_dates {

QDate ToQDate(TDate date)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return QDate(y, m, d);
}

TDate FromQDate(const QDate& date) { return EncodeDate(date.year(), date.month(), date.day()); }

// std::floor drops the fraction of the day before decoding, so a date of 45000.6 shows the same
// day as 45000.
QString DateText(TDate date) { return ToQDate(std::floor(date)).toString(QString::fromLatin1(Format)); }

std::optional<TDate> ParseDateText(const QString& text)
{
    // The text is trimmed first, so surrounding spaces still parse. Any text that does not match
    // Format gives an invalid QDate and so no value.
    const QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(Format));
    if (!d.isValid()) return std::nullopt;
    return FromQDate(d);
}

TDate Today() { return FromQDate(QDate::currentDate()); }

} // namespace exam_dates
