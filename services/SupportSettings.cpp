#include "SupportSettings.h"

#include <QSettings>

#include <stdexcept>

const char* const TSupportSettings::DefaultServiceUrl = "https://destek.mirsol.example";

namespace {

const char* const UrlKey = "Services/SupportServiceUrl";

} // namespace

TSupportSettings::TSupportSettings(QString iniPath)
    : path_(iniPath.isEmpty() ? QString::fromStdString(PropIniPath) : std::move(iniPath))
{}

QString TSupportSettings::DateTimeText(const QDateTime& t)
{
    return t.toString(QString::fromLatin1(IniDateTimeFormat));
}

QDateTime TSupportSettings::ExpireDate(const QDateTime& now) const
{
    if (path_.isEmpty()) return now;
    return GetSupportClickExpireDate(path_, now);
}

void TSupportSettings::SetExpireDate(const QDateTime& until) const
{
    if (path_.isEmpty()) throw std::runtime_error("Ayar dosyası belirlenmemiş.");
    SetSupportClickExpireDate(path_, until); // written through a temporary file and renamed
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
