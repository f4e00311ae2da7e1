#include "AWS3Settings.h"

#include <QString>

#include <cstdlib>

#include "PropIni.h"

std::string DefaultAWS3Endpoint(const std::string& region) { return "https://s3." + region + ".amazonaws.com"; }

namespace {

std::string Setting(const char* key, const char* env, const std::string& fallback)
{
    if (const char* v = std::getenv(env); v != nullptr && *v != '\0') return v;
    const QString fromFile = ReadIniValue("ObjectStore", key, QString()).toString().trimmed();
    return fromFile.isEmpty() ? fallback : fromFile.toStdString();
}

} // namespace

TAWS3Settings LoadAWS3Settings()
{
    TAWS3Settings s;
    s.Region = Setting("Region", "PELORIN_S3_REGION", s.Region);
    s.Endpoint = Setting("Endpoint", "PELORIN_S3_ENDPOINT", DefaultAWS3Endpoint(s.Region));
    while (!s.Endpoint.empty() && s.Endpoint.back() == '/') s.Endpoint.pop_back();
    s.PathStyle = Setting("Addressing", "PELORIN_S3_ADDRESSING", "virtual") == "path";
    s.UpdateBucket = Setting("UpdateBucket", "PELORIN_S3_UPDATE_BUCKET", s.UpdateBucket);
    s.BackupBucket = Setting("BackupBucket", "PELORIN_S3_BACKUP_BUCKET", s.BackupBucket);
    s.AccessKeyId = Setting("AccessKeyId", "PELORIN_S3_ACCESS_KEY_ID", "");
    s.SecretAccessKey = Setting("SecretAccessKey", "PELORIN_S3_SECRET_ACCESS_KEY", "");
    s.UpdatePublicKey = Setting("UpdatePublicKey", "PELORIN_UPDATE_PUBLIC_KEY", s.UpdatePublicKey);
    // A value that is no positive number keeps the default.
    const std::string mb = Setting("MaxUpdateMB", "PELORIN_MAX_UPDATE_MB", "");
    if (const long long v = QString::fromStdString(mb).toLongLong(); v > 0 && v <= 4096)
        s.MaxUpdateBytes = v * 1024 * 1024;
    return s;
}
