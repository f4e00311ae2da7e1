#pragma once
// The object-store client of one bucket: upload, download, list, exists,
// delete and the date of an object, each one signed request (two or more for a
// listing of several pages) over libcurl. Every operation writes a log line
// before its request and "StatusCode:%d; StatusMessage:%s;" after any answer
// that is not 200, catches every error, logs it and returns the failure value;
// LastFailure() then says why in Turkish.
// Without an access key pair every operation fails at once ("not set up").
//
// Limits: a transfer that makes no progress for LowSpeedSeconds fails; XML
// answers are read up to MaxXmlBytes; a listing stops when the store repeats a
// continuation token or after MaxListPages pages; a download is streamed into a
// file and stops at its size limit, checked against the announced length first.

#include <QDateTime>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "AWS3Settings.h"
#include "FileCommit.h"
#include "SigV4.h"

// One object of a listing: its key, last-modified time (UTC), size and ETag.
struct TCloudObject {
    std::string Key;
    QDateTime LastModified;
    std::int64_t Size = -1;
    std::string ETag;
};

// Status code and reason phrase of the last answer; 0 and empty when there was none.
struct TCloudRespInfo {
    long StatusCode = 0;
    std::string StatusMessage;
};

// What a question about one object found out.
enum class TRemoteState {
    Exists,
    Missing,
    Unknown, // the store could not be asked or did not answer properly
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
    // Saves the object into the local file (streamed into a temporary file beside it, then
    // committed), at most DownloadLimit() bytes. On the user-interface thread a refusal
    // shows "Hata:" and the reason.
    bool DownloadFile(const std::string& sSourceFilePathAndName, const std::string& sDestinationFilePathAndName);
    // DownloadFile without a message to the user.
    bool SaveObject(const std::string& key, const std::string& path);
    // Streams the object into the file at path (created or truncated, not synced), refusing
    // more than maxBytes; with expectedSize >= 0 the object must have exactly that size.
    // On failure the file is removed. No message to the user.
    bool DownloadToFile(const std::string& key, const std::string& path, std::int64_t maxBytes,
                        std::int64_t expectedSize = -1);
    // The object's bytes, at most maxBytes, without a message to the user.
    bool DownloadBytes(const std::string& key, std::string& out, std::int64_t maxBytes);
    // Every key beginning with sPath + "/" (the whole bucket for an empty sPath), all pages,
    // in the store's order, each with its date; an entry whose date cannot be read is left out
    // and logged (ListUndated counts them). Every entry, left out or not, counts against
    // MaxListKeys and MaxListNameBytes. True when the store answered.
    bool ListFiles(const std::string& sPath, std::vector<TCloudObject>& aList);
    // How many entries the last listing left out for an unreadable date.
    std::int64_t ListUndated() const { return FListUndated; }
    // True when the object sPath + "/" + sFileName itself exists (false also when the store
    // could not be asked: use RemoteFileState where that matters).
    bool RemoteFileExists(const std::string& sPath, const std::string& sFileName);
    TRemoteState RemoteFileState(const std::string& sPath, const std::string& sFileName);
    bool RemoteDeleteFile(const std::string& sFileName);
    // Last-modified time (UTC) of the object of exactly this key; 1 January 1900 when
    // there is none or the store cannot be asked.
    QDateTime GetFileDate(const std::string& sFileName);
    // The listing's entry of exactly this key; Missing or Unknown without one.
    TRemoteState GetFileInfo(const std::string& sFileName, TCloudObject& out);
    // True when the object is more than 180 seconds newer than the local file (its time
    // at two-second resolution); false when the local file is missing.
    // remote, when given, receives the object's entry (its date 1 January 1900 without one).
    bool RemoteCheckFileDate(const std::string& RemoteFileName, const std::string& localFile,
                             TCloudObject* remote = nullptr);

    // Ends a transfer in progress on another thread (at the end of the program); later
    // requests fail at once.
    void Abort() { FAbort = true; }
    bool Aborted() const { return FAbort; }
    // Ends the transfer in progress (the user's "İptal"); requests fail until ResetCancel.
    void Cancel() { FCancel = true; }
    void ResetCancel() { FCancel = false; }
    bool Cancelled() const { return FCancel; }
    // The transfer in progress: bytes moved so far and bytes expected (0 when not known).
    std::int64_t ProgressDone() const { return FProgressDone; }
    std::int64_t ProgressTotal() const { return FProgressTotal; }
    // Why the last operation failed, in Turkish; empty after a success.
    const std::string& LastFailure() const { return FLastError; }
    // True when the last download was refused for the object's size (too large, or not the
    // size the listing gave).
    bool LastFailureWasSize() const { return FSizeRefused; }
    std::int64_t DownloadLimit() const { return FMaxDownloadBytes; }
    void SetDownloadLimit(std::int64_t bytes) { FMaxDownloadBytes = bytes; }

    // Keys per listing page (the store's own limit when 0); tests page with small numbers.
    void SetPageSize(int keys) { FPageSize = keys; }

    // The request to sign for an object (or the bucket, for an empty key) and its URL, in the
    // addressing style of the settings.
    static TSigV4Request RequestFor(const TAWS3Settings& settings, const std::string& bucket, const std::string& method,
                                    const std::string& key, const TSigV4Pairs& query, std::string& url);

    static QDateTime NoDate();
    // The store's date-time text (ISO 8601) in UTC; invalid when it is no such text.
    static QDateTime ReadCloudDateTime(const std::string& text);
    // The store's date-time text (UTC) as a local date-time; display := "Parsed date/time: yyyy-mm-dd hh:nn:ss".
    static QDateTime ParseCloudDateTime(const std::string& text, std::string& display);

    // The reason of a refused request in Turkish, with the store's status code.
    static std::string StatusFailure(long code);

protected:
    // The body of a request: bytes in memory, or a file of the given size and hash.
    struct TUpload {
        std::string_view Bytes;
        std::string File;
        std::int64_t Size = 0;
        std::string Hash;
    };
    // Where the body of a 200 answer goes (memory without a sink), and how much of it is taken.
    struct TDownload {
        TFileSink* Sink = nullptr;
        std::int64_t MaxBytes = 0;
        std::int64_t Received = 0;
    };
    // Sends one request. Throws with a Turkish message when no whole answer arrived; the
    // body of an answer is returned (at most MaxXmlBytes) unless it went to the download.
    std::string Send(const std::string& method, const std::string& key,
                     const std::vector<std::pair<std::string, std::string>>& query, const TUpload& body,
                     TDownload* download = nullptr);
    std::string Send(const std::string& method, const std::string& key,
                     const std::vector<std::pair<std::string, std::string>>& query);
    void LogCloudResponse(const std::string& method) const;
    void Log(const std::string& method, const std::string& text) const;
    // Throws when the key pair is missing, before anything is logged or sent.
    void CheckKeys() const;
    // Every page of a listing; false when the store refused or answered no key list.
    bool ListPages(const std::string& prefix, std::vector<TCloudObject>& out, const std::string& method);
    void Fail(const std::string& method, const std::string& why);
    // Inside a catch block: the caught exception's user text (UserErrorText) becomes LastFailure.
    void Fail(const std::string& method);

    TAWS3Settings FaAmazonConn;
    TCloudRespInfo FaCloudRespInfo;
    std::string FLastError;
    std::string FsBucket;
    int FPageSize = 0;
    std::int64_t FListUndated = 0;
    std::int64_t FMaxDownloadBytes;
    bool FSizeRefused = false;
    std::atomic<bool> FAbort{false};
    std::atomic<bool> FCancel{false};
    std::atomic<std::int64_t> FProgressDone{0};
    std::atomic<std::int64_t> FProgressTotal{0};
};
