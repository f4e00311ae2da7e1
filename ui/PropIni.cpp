#include "PropIni.h"

#include <QSettings>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "AsciiText.h"
#include "Functions.h"
#include "IOError.h"

std::string PropIniPath;

std::string PropIniFileNameFor(const std::string& exePath)
{
    const std::filesystem::path p(exePath);
    std::string name = AsciiLowerText(p.filename().string());
    std::string out;
    bool replaced = false;
    for (std::size_t i = 0; i < name.size();) {
        if (name.compare(i, 4, ".exe") == 0) {
            out += "_prop.ini";
            i += 4;
            replaced = true;
        } else {
            out += name[i++];
        }
    }
    if (!replaced) out += "_prop.ini";
    return (p.parent_path() / out).string();
}

std::string GetPropIniFileName() { return PropIniFileNameFor(ExePath()); }

namespace {

QString IniFile() { return QString::fromStdString(PropIniPath.empty() ? GetPropIniFileName() : PropIniPath); }

QString ToText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime().toString(IniDateTimeFormat);
    case QMetaType::Bool: return value.toBool() ? "1" : "0";
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 17);
    default: return value.toString();
    }
}

void WriteIniValueTo(const QString& file, const QString& section, const QString& key, const QVariant& value)
{
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(section);
    ini.setValue(key, ToText(value));
    ini.endGroup();
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw EIOError("Ayar dosyası yazılamadı: " + file.toStdString(), file.toStdString());
}

QVariant ReadIniValueFrom(const QString& file, const QString& section, const QString& key, const QVariant& defaultValue)
{
    QSettings ini(file, QSettings::IniFormat);
    const QVariant raw = ini.value(section + "/" + key);
    if (!raw.isValid() || ini.status() != QSettings::NoError) return defaultValue;
    const QString text = raw.toString().trimmed();
    bool ok = false;
    switch (defaultValue.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = QDateTime::fromString(text, IniDateTimeFormat);
        return dt.isValid() ? QVariant(dt) : defaultValue;
    }
    case QMetaType::Int: {
        const int v = text.toInt(&ok);
        return ok ? QVariant(v) : defaultValue;
    }
    case QMetaType::LongLong: {
        const qlonglong v = text.toLongLong(&ok);
        return ok ? QVariant(v) : defaultValue;
    }
    case QMetaType::Double: {
        const double v = text.toDouble(&ok);
        return ok ? QVariant(v) : defaultValue;
    }
    case QMetaType::Bool: {
        if (text == "1" || text.compare("true", Qt::CaseInsensitive) == 0) return true;
        if (text == "0" || text.compare("false", Qt::CaseInsensitive) == 0) return false;
        return defaultValue;
    }
    default: return raw.toString();
    }
}

} // namespace

void WriteIniValue(const QString& section, const QString& key, const QVariant& value)
{
    WriteIniValueTo(IniFile(), section, key, value);
}

QVariant ReadIniValue(const QString& section, const QString& key, const QVariant& defaultValue)
{
    return ReadIniValueFrom(IniFile(), section, key, defaultValue);
}

void SetSupportClickExpireDate(const QString& iniFile, const QDateTime& when)
{
    WriteIniValueTo(iniFile, "ExpireVals", "SendSupportClickExpireDate", when);
}

QDateTime GetSupportClickExpireDate(const QString& iniFile, const QDateTime& now)
{
    const QDateTime stored = ReadIniValueFrom(iniFile, "ExpireVals", "SendSupportClickExpireDate", now).toDateTime();
    if (!stored.isValid() || stored > now.addSecs(SupportHoldSeconds)) return now;
    return stored;
}

void SetSupportClickExpireDate(const QDateTime& when) { SetSupportClickExpireDate(IniFile(), when); }

QDateTime GetSupportClickExpireDate() { return GetSupportClickExpireDate(IniFile(), QDateTime::currentDateTime()); }
