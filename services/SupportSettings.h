#pragma once
// What the support request keeps in the settings file beside the executable:
// the moment until which a new request is held back (section "ExpireVals",
// key "SendSupportClickExpireDate", "dd.MM.yyyy HH:mm:ss") and the base
// address of the maker's web service (section "Services", key
// "SupportServiceUrl"). A missing file or key reads as the default.

#include <QDateTime>
#include <QString>

#include "PropIni.h"

class TSupportSettings {
public:
    // The settings file; PropIniPath by default.
    explicit TSupportSettings(QString iniPath = QString());

    // How far ahead a sent request stores the moment (SupportHoldSeconds).
    static constexpr int HoldSeconds = SupportHoldSeconds;

    // The stored moment, read by GetSupportClickExpireDate: now when none is stored, it
    // cannot be read, or it lies further ahead than a request can hold back (written
    // under a clock that was wrong).
    QDateTime ExpireDate(const QDateTime& now) const;
    // Throws std::runtime_error when the file cannot be written.
    void SetExpireDate(const QDateTime& until) const;

    // The service's base address without a trailing "/"; DefaultServiceUrl when not set.
    QString ServiceUrl() const;

    static const char* const DefaultServiceUrl;
    static QString DateTimeText(const QDateTime& t);

private:
    QString path_;
};
