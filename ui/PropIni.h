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

// A sent support request stores the moment this far ahead until which the next one is
// held back (the dialog lets the next one go a minute before it).
inline constexpr int SupportHoldSeconds = 3600;

void SetSupportClickExpireDate(const QDateTime& when);
// The stored moment; the current time when none is stored, or when the stored one lies
// further ahead than a request can hold back (a clock that was wrong when it was written).
QDateTime GetSupportClickExpireDate();

// The same in a given settings file at a given moment: the one reader of the hold.
void SetSupportClickExpireDate(const QString& iniFile, const QDateTime& when);
QDateTime GetSupportClickExpireDate(const QString& iniFile, const QDateTime& now);
