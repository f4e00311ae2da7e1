#pragma once
// Connection settings of the object store. They come from the section
// "ObjectStore" of the settings file, each overridden by an environment
// variable when that is set:
//   Endpoint         PELORIN_S3_ENDPOINT          default: the regional endpoint of the region
//   Region           PELORIN_S3_REGION            default: eu-central-1
//   Addressing       PELORIN_S3_ADDRESSING        "virtual" (bucket in the host, default) or "path"
//   UpdateBucket     PELORIN_S3_UPDATE_BUCKET     default: mirsol-update
//   BackupBucket     PELORIN_S3_BACKUP_BUCKET     default: mirsol-pelorin-backup-datas
//   AccessKeyId      PELORIN_S3_ACCESS_KEY_ID     no default
//   SecretAccessKey  PELORIN_S3_SECRET_ACCESS_KEY no default
//   UpdatePublicKey  PELORIN_UPDATE_PUBLIC_KEY    Ed25519 key of the update signatures, 64 hex digits
//   MaxUpdateMB      PELORIN_MAX_UPDATE_MB        largest program the update accepts, default 256
// The key pair is never logged or shown.

#include <cstdint>
#include <string>

struct TAWS3Settings {
    std::string Endpoint; // scheme://host[:port], no trailing '/'
    std::string Region = "eu-central-1";
    bool PathStyle = false;
    std::string UpdateBucket = "mirsol-update";
    std::string BackupBucket = "mirsol-pelorin-backup-datas";
    std::string AccessKeyId;
    std::string SecretAccessKey;
    std::string UpdatePublicKey = UpdatePublicKeyPlaceholder;
    // Limits of every request. A transfer that moves fewer than LowSpeedBytes bytes a second
    // for LowSpeedSeconds fails, however large the file; the total limits are only a backstop.
    long ConnectTimeoutSeconds = 15;
    long LowSpeedBytes = 1;
    long LowSpeedSeconds = 60;
    long TotalTimeoutSeconds = 300;    // listings, deletes: small answers
    long ObjectTimeoutSeconds = 21600; // uploads and downloads of whole files
    // Largest XML answer read (a listing page of 1,000 keys is about 300 KB).
    std::int64_t MaxXmlBytes = 8 * 1024 * 1024;
    // Most pages one listing follows (1,000 keys each at the store).
    int MaxListPages = 1000;
    // Most keys one listing keeps, and most bytes of their names and tags: a store that sends
    // page after page of keys is stopped here, long before memory runs out.
    int MaxListKeys = 100000;
    std::int64_t MaxListNameBytes = 32LL * 1024 * 1024;
    // Largest download of a backup archive (0: what a sound data archive can reach) and of
    // an updated program.
    std::int64_t MaxBackupBytes = 0;
    std::int64_t MaxUpdateBytes = 256LL * 1024 * 1024;

    // The shipped placeholder: no update is installed until the real key is set.
    static constexpr const char* UpdatePublicKeyPlaceholder =
        "0000000000000000000000000000000000000000000000000000000000000000";

    bool HasKeys() const { return !AccessKeyId.empty() && !SecretAccessKey.empty(); }
};

// The store's regional endpoint: https://s3.<region>.amazonaws.com
std::string DefaultAWS3Endpoint(const std::string& region);

// Reads the settings file (PropIni.h) and the environment.
TAWS3Settings LoadAWS3Settings();
