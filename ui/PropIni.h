#pragma once
// The per-installation settings file beside the executable: its full path in
// lower case with ".exe" replaced by "_prop.ini" (here the executable has no
// ".exe", so "_prop.ini" is added); the folder keeps its case.
//
// Values are text under sections and keys. WriteIniValue writes a value in the
// form its type chooses; ReadIniValue reads an entry as the type of the default
// and gives the default when the entry is missing or does not read as that type.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <string>

extern std::string PropIniPath; // set once at start

std::string GetPropIniFileName();
// The same for any executable path, for tests.
std::string PropIniFileNameFor(const std::string& exePath);

// Date-times are stored in this form.
inline constexpr const char* IniDateTimeFormat = "dd.MM.yyyy HH:mm:ss";

// Throws EIOError when the file cannot be written; it is then left as it was.
void WriteIniValue(const QString& section, const QString& key, const QVariant& value);
QVariant ReadIniValue(const QString& section, const QString& key, const QVariant& defaultValue);

// How long a sent support request holds back the next one.
inline constexpr int SupportHoldMinutes = 59;

void SetSupportClickExpireDate(const QDateTime& when);
// The stored moment; the current time when none is stored, or when the stored one lies
// further ahead than a request can hold back (a clock that was wrong when it was written).
QDateTime GetSupportClickExpireDate();
