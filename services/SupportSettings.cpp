#include "SupportSettings.h"

#include <QSettings>

#include <stdexcept>

#include "PropIni.h"

const char* const TSupportSettings::DefaultServiceUrl = "https://destek.mirsol.example";

namespace {

const char* const DateFormat = "dd.MM.yyyy HH:mm:ss";
const char* const ExpireKey = "ExpireVals/SendSupportClickExpireDate";
const char* const UrlKey = "Services/SupportServiceUrl";

} // namespace

TSupportSettings::TSupportSettings(QString iniPath)
    : path_(iniPath.isEmpty() ? QString::fromStdString(PropIniPath) : std::move(iniPath))
{}

QString TSupportSettings::DateTimeText(const QDateTime& t) { return t.toString(QString::fromLatin1(DateFormat)); }

QDateTime TSupportSettings::ExpireDate(const QDateTime& now) const
{
    if (path_.isEmpty()) return now;
    const QSettings ini(path_, QSettings::IniFormat);
    const QString text = ini.value(QString::fromLatin1(ExpireKey)).toString();
    const QDateTime t = QDateTime::fromString(text, QString::fromLatin1(DateFormat));
    return (t.isValid() && t <= now.addSecs(HoldSeconds)) ? t : now;
}

void TSupportSettings::SetExpireDate(const QDateTime& until) const
{
    if (path_.isEmpty()) throw std::runtime_error("Ayar dosyası belirlenmemiş.");
    QSettings ini(path_, QSettings::IniFormat);
    ini.setValue(QString::fromLatin1(ExpireKey), DateTimeText(until));
    ini.sync(); // written through a temporary file and renamed
    if (ini.status() != QSettings::NoError)
        throw std::runtime_error("\"" + path_.toStdString() + "\" ayar dosyası yazılamadı.");
}

QString TSupportSettings::ServiceUrl() const
{
    QString url;
    if (!path_.isEmpty()) url = QSettings(path_, QSettings::IniFormat).value(QString::fromLatin1(UrlKey)).toString();
    url = url.trimmed();
    if (url.isEmpty()) url = QString::fromLatin1(DefaultServiceUrl);
    while (url.endsWith('/')) url.chop(1);
    return url;
}
