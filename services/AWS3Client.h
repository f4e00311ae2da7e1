#pragma once
// The object-store client of one bucket: upload, download, list, exists,
// delete and the date of an object, each one signed request (two or more for a
// listing of several pages) over libcurl. Every operation writes a log line
// before its request and "StatusCode:%d; StatusMessage:%s;" after any answer
// that is not 200, catches every error, logs it and returns the failure value.
// Without an access key pair every operation fails at once ("not set up").

#include <QDateTime>

#include <atomic>
#include <string>
#include <vector>

#include "AWS3Settings.h"
#include "SigV4.h"

// One object of a listing: its key and its last-modified time (UTC).
struct TCloudObject {
    std::string Key;
    QDateTime LastModified;
};

// Status code and reason phrase of the last answer; 0 and empty when there was none.
struct TCloudRespInfo {
    long StatusCode = 0;
    std::string StatusMessage;
};

class TAWS3Client {
public:
    TAWS3Client(TAWS3Settings settings, std::string bucket);
    virtual ~TAWS3Client() = default;
    TAWS3Client(const TAWS3Client&) = delete;
    TAWS3Client& operator=(const TAWS3Client&) = delete;

    // False when the key pair is missing: the store cannot be used.
    bool Configured() const { return FaAmazonConn.HasKeys(); }
    const std::string& Bucket() const { return FsBucket; }
    const TAWS3Settings& Settings() const { return FaAmazonConn; }
    const TCloudRespInfo& CloudRespInfo() const { return FaCloudRespInfo; }

    // Uploads the local file as the object of that key (an object of that key is replaced).
    bool UploadFile(const std::string& sSourceFilePathAndName, const std::string& sDestinationFilePathAndName);
    // Saves the object into the local file (through a temporary file beside it). On the
    // user-interface thread a refusal shows "Hata:" and the reason.
    bool DownloadFile(const std::string& sSourceFilePathAndName, const std::string& sDestinationFilePathAndName);
    // The object's bytes, without a message to the user.
    bool DownloadBytes(const std::string& key, std::string& out);
    // Every key beginning with sPath + "/" (the whole bucket for an empty sPath), all pages,
    // in the store's order, each with its date. True when the store answered.
    bool ListFiles(const std::string& sPath, std::vector<TCloudObject>& aList);
    // True when the object sPath + "/" + sFileName itself exists.
    bool RemoteFileExists(const std::string& sPath, const std::string& sFileName);
    bool RemoteDeleteFile(const std::string& sFileName);
    // Last-modified time (UTC) of the object of exactly this key; 1 January 1900 when
    // there is none or the store cannot be asked.
    QDateTime GetFileDate(const std::string& sFileName);
    // True when the object is more than 180 seconds newer than the local file (its time
    // at two-second resolution); false when the local file is missing.
    // remoteDate, when given, receives the object's date.
    bool RemoteCheckFileDate(const std::string& RemoteFileName, const std::string& localFile,
                             QDateTime* remoteDate = nullptr);

    // Ends a transfer in progress on another thread (at the end of the program); later
    // requests fail at once.
    void Abort() { FAbort = true; }

    // Keys per listing page (the store's own limit when 0); tests page with small numbers.
    void SetPageSize(int keys) { FPageSize = keys; }

    // The request to sign for an object (or the bucket, for an empty key) and its URL, in the
    // addressing style of the settings.
    static TSigV4Request RequestFor(const TAWS3Settings& settings, const std::string& bucket, const std::string& method,
                                    const std::string& key, const TSigV4Pairs& query, std::string& url);

    static QDateTime NoDate();
    // The store's date-time text (UTC) as a local date-time; display := "Parsed date/time: yyyy-mm-dd hh:nn:ss".
    static QDateTime ParseCloudDateTime(const std::string& text, std::string& display);

protected:
    struct TReply {
        bool Sent = false; // an answer arrived
        std::string Body;
    };
    TReply Send(const std::string& method, const std::string& key,
                const std::vector<std::pair<std::string, std::string>>& query, const std::string& body);
    void LogCloudResponse(const std::string& method) const;
    void Log(const std::string& method, const std::string& text) const;
    // Throws when the key pair is missing, before anything is logged or sent.
    void CheckKeys() const;
    bool ListPages(const std::string& prefix, std::vector<TCloudObject>& out, const std::string& method);

    TAWS3Settings FaAmazonConn;
    TCloudRespInfo FaCloudRespInfo;
    std::string FLastError; // the message of the last failure without an answer
    std::string FsBucket;
    int FPageSize = 0;
    std::atomic<bool> FAbort{false};
};
