#include "AWS3Client.h"

#include <QCoreApplication>
#include <QThread>

#include <curl/curl.h>
#include <pugixml.hpp>

#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "FileUtil.h"
#include "LogWriter.h"
#include "SigV4.h"
#include "WarningForm.h"

namespace {

constexpr const char* Unit = "TAWS3Client";

void InitCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Transfer {
    const std::atomic<bool>* Abort = nullptr;
    std::string Body;
    std::string StatusLine;
    std::string_view Upload;
    std::size_t UploadPos = 0;
};

std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<Transfer*>(user)->Body.append(data, size * count);
    return size * count;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    const std::string_view line(data, size * count);
    // The last status line counts (a "100 Continue" may come first).
    if (line.rfind("HTTP/", 0) == 0) static_cast<Transfer*>(user)->StatusLine = std::string(line);
    return size * count;
}

std::size_t OnRead(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = std::min(size * count, t->Upload.size() - t->UploadPos);
    std::copy_n(t->Upload.data() + t->UploadPos, n, buffer);
    t->UploadPos += n;
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->Abort->load() ? 1 : 0;
}

// "HTTP/1.1 404 Not Found\r\n" -> "Not Found"
std::string ReasonPhrase(const std::string& statusLine)
{
    std::string line = statusLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    const auto first = line.find(' ');
    if (first == std::string::npos) return {};
    const auto second = line.find(' ', first + 1);
    return second == std::string::npos ? std::string() : line.substr(second + 1);
}

// Element name without a namespace prefix.
bool IsNamed(const pugi::xml_node& node, std::string_view local)
{
    std::string_view name = node.name();
    if (const auto colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return name == local;
}

pugi::xml_node Child(const pugi::xml_node& parent, std::string_view local)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && IsNamed(n, local)) return n;
    return {};
}

struct Endpoint {
    std::string Scheme;
    std::string HostPort;
};

Endpoint SplitEndpoint(const std::string& url)
{
    const auto sep = url.find("://");
    if (sep == std::string::npos) throw std::runtime_error("Nesne deposu adresi geçersiz.");
    Endpoint e{url.substr(0, sep), url.substr(sep + 3)};
    if (const auto slash = e.HostPort.find('/'); slash != std::string::npos) e.HostPort.resize(slash);
    // The Host header carries no port that is the scheme's default.
    for (const char* dflt : {":80", ":443"}) {
        const std::string d = dflt;
        if (e.HostPort.size() > d.size() && e.HostPort.compare(e.HostPort.size() - d.size(), d.size(), d) == 0 &&
            ((d == ":80" && e.Scheme == "http") || (d == ":443" && e.Scheme == "https")))
            e.HostPort.resize(e.HostPort.size() - d.size());
    }
    return e;
}

bool OnUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

std::string WithSlashPrefix(const std::string& path)
{
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

} // namespace

TAWS3Client::TAWS3Client(TAWS3Settings settings, std::string bucket)
    : FaAmazonConn(std::move(settings)), FsBucket(std::move(bucket))
{
    InitCurl();
}

QDateTime TAWS3Client::NoDate() { return QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC); }

QDateTime TAWS3Client::ParseCloudDateTime(const std::string& text, std::string& display)
{
    QDateTime utc = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    if (!utc.isValid()) throw std::runtime_error("Tarih okunamadı: " + text);
    const QDateTime local = utc.toLocalTime();
    display = "Parsed date/time: " + local.toString("yyyy-MM-dd HH:mm:ss").toStdString();
    return local;
}

void TAWS3Client::Log(const std::string& method, const std::string& text) const { WriteLog(Unit, method, text); }

void TAWS3Client::CheckKeys() const
{
    if (!Configured()) throw std::runtime_error("Nesne deposu ayarlanmamış: erişim anahtarı girilmemiş.");
}

void TAWS3Client::LogCloudResponse(const std::string& method) const
{
    if (FaCloudRespInfo.StatusCode == 200) return;
    Log(method, "StatusCode:" + std::to_string(FaCloudRespInfo.StatusCode) +
                    "; StatusMessage:" + FaCloudRespInfo.StatusMessage + ";");
}

TSigV4Request TAWS3Client::RequestFor(const TAWS3Settings& settings, const std::string& bucket,
                                      const std::string& method, const std::string& key, const TSigV4Pairs& query,
                                      std::string& url)
{
    const Endpoint ep = SplitEndpoint(settings.Endpoint);
    TSigV4Request req;
    req.Method = method;
    if (settings.PathStyle) {
        req.Host = ep.HostPort;
        req.Path = "/" + bucket + (key.empty() ? std::string() : "/" + key);
    } else {
        req.Host = bucket + "." + ep.HostPort;
        req.Path = "/" + key;
    }
    req.Query = query;
    url = ep.Scheme + "://" + req.Host + UriEncode(req.Path, true);
    if (const std::string q = CanonicalQuery(query); !q.empty()) url += "?" + q;
    return req;
}

TAWS3Client::TReply TAWS3Client::Send(const std::string& method, const std::string& key,
                                      const std::vector<std::pair<std::string, std::string>>& query,
                                      const std::string& body)
{
    FaCloudRespInfo = {};
    CheckKeys();
    std::string url;
    TSigV4Request req = RequestFor(FaAmazonConn, FsBucket, method, key, query, url);
    req.PayloadHash = Sha256Hex(body);
    const TSigV4Signed sig = SignSigV4(
        req, {FaAmazonConn.AccessKeyId, FaAmazonConn.SecretAccessKey, FaAmazonConn.Region, "s3"}, std::time(nullptr));

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) throw std::runtime_error("Bağlantı hazırlanamadı.");
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    auto add = [&](const std::string& line) {
        curl_slist* next = curl_slist_append(headers.get(), line.c_str());
        if (next == nullptr) throw std::runtime_error("Bağlantı hazırlanamadı.");
        (void)headers.release();
        headers.reset(next);
    };
    for (const auto& [k, v] : sig.Headers)
        if (k != "host") add(k + ": " + v);
    add("Expect:");

    if (FAbort) throw std::runtime_error("İşlem durduruldu.");
    Transfer t;
    t.Abort = &FAbort;
    t.Upload = body;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, FaAmazonConn.ConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, FaAmazonConn.TotalTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    if (method == "PUT") {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, OnRead);
        curl_easy_setopt(c, CURLOPT_READDATA, &t);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body.size()));
    } else if (method != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) throw std::runtime_error(std::string("Sunucuya ulaşılamadı: ") + curl_easy_strerror(rc));
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    FaCloudRespInfo.StatusCode = code;
    FaCloudRespInfo.StatusMessage = ReasonPhrase(t.StatusLine);
    // A status line without a reason phrase (HTTP/2) still says something to the user.
    if (FaCloudRespInfo.StatusMessage.empty()) FaCloudRespInfo.StatusMessage = "HTTP " + std::to_string(code);
    return {true, std::move(t.Body)};
}

bool TAWS3Client::UploadFile(const std::string& sSourceFilePathAndName, const std::string& sDestinationFilePathAndName)
{
    const std::string method = "UploadFile";
    try {
        std::string bytes;
        if (ReadFileBytes(sSourceFilePathAndName, bytes) != ReadResult::Ok) return false;
        CheckKeys();
        Log(method,
            "UploadObject FsBucket:" + FsBucket + "; sDestinationFilePathAndName:" + sDestinationFilePathAndName + ";");
        Send("PUT", sDestinationFilePathAndName, {}, bytes);
        LogCloudResponse(method);
        return FaCloudRespInfo.StatusCode == 200;
    } catch (const std::exception& e) {
        Log(method, e.what());
        return false;
    }
}

bool TAWS3Client::DownloadBytes(const std::string& key, std::string& out)
{
    const std::string method = "DownloadFile";
    FLastError.clear();
    try {
        CheckKeys();
        Log(method, "GetObject FsBucket:" + FsBucket + "; sSourceFilePathAndName:" + key + ";");
        TReply reply = Send("GET", key, {}, {});
        LogCloudResponse(method);
        if (FaCloudRespInfo.StatusCode != 200) return false;
        out = std::move(reply.Body);
        return true;
    } catch (const std::exception& e) {
        Log(method, e.what());
        FLastError = e.what();
        return false;
    }
}

bool TAWS3Client::DownloadFile(const std::string& sSourceFilePathAndName,
                               const std::string& sDestinationFilePathAndName)
{
    std::string bytes;
    std::string failure;
    const bool got = DownloadBytes(sSourceFilePathAndName, bytes);
    if (got) {
        try {
            WriteFileAtomic(sDestinationFilePathAndName, bytes);
            return true;
        } catch (const std::exception& e) {
            Log("DownloadFile", e.what());
            failure = e.what();
        }
    } else {
        failure = FaCloudRespInfo.StatusCode != 0 ? FaCloudRespInfo.StatusMessage : FLastError;
        if (!Configured()) failure = "Çevrimiçi yedekleme ayarlanmamış.";
    }
    if (OnUiThread()) ShowWarning("Hata:" + failure);
    return false;
}

bool TAWS3Client::ListPages(const std::string& prefix, std::vector<TCloudObject>& out, const std::string& method)
{
    std::vector<TCloudObject> found;
    std::string token;
    for (;;) {
        std::vector<std::pair<std::string, std::string>> query{{"list-type", "2"}, {"prefix", prefix}};
        if (FPageSize > 0) query.emplace_back("max-keys", std::to_string(FPageSize));
        if (!token.empty()) query.emplace_back("continuation-token", token);
        CheckKeys();
        Log(method, "GetBucket:" + FsBucket + "; prefix:" + prefix + ";");
        const TReply reply = Send("GET", {}, query, {});
        LogCloudResponse(method);
        if (FaCloudRespInfo.StatusCode != 200) return false;
        pugi::xml_document doc;
        if (!doc.load_buffer(reply.Body.data(), reply.Body.size())) return false;
        const pugi::xml_node result = Child(doc, "ListBucketResult");
        if (!result) return false;
        for (pugi::xml_node n = result.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element || !IsNamed(n, "Contents")) continue;
            std::string display;
            TCloudObject o;
            o.Key = Child(n, "Key").text().get();
            o.LastModified = ParseCloudDateTime(Child(n, "LastModified").text().get(), display).toUTC();
            found.push_back(std::move(o));
        }
        const bool more = std::string_view(Child(result, "IsTruncated").text().get()) == "true";
        token = Child(result, "NextContinuationToken").text().get();
        if (!more) break;
        if (token.empty()) throw std::runtime_error("Liste devamı alınamadı.");
    }
    out = std::move(found);
    return true;
}

bool TAWS3Client::ListFiles(const std::string& sPath, std::vector<TCloudObject>& aList)
{
    const std::string method = "ListFiles";
    try {
        if (ListPages(WithSlashPrefix(sPath), aList, method)) return true;
        Log(method, "Dosya sunucuda bulunamadı.");
        return false;
    } catch (const std::exception& e) {
        Log(method, e.what());
        return false;
    }
}

bool TAWS3Client::RemoteFileExists(const std::string& sPath, const std::string& sFileName)
{
    const std::string method = "RemoteFileExists";
    try {
        const std::string key = WithSlashPrefix(sPath) + sFileName;
        std::vector<TCloudObject> list;
        if (!ListPages(key, list, method)) return false;
        for (const TCloudObject& o : list)
            if (o.Key == key) return true;
        return false;
    } catch (const std::exception& e) {
        Log(method, e.what());
        return false;
    }
}

bool TAWS3Client::RemoteDeleteFile(const std::string& sFileName)
{
    const std::string method = "RemoteDeleteFile";
    try {
        CheckKeys();
        Log(method, "DeleteObject FsBucket:" + FsBucket + "; sFileName:" + sFileName + ";");
        Send("DELETE", sFileName, {}, {});
        LogCloudResponse(method);
        return FaCloudRespInfo.StatusCode == 200 || FaCloudRespInfo.StatusCode == 204;
    } catch (const std::exception& e) {
        Log(method, e.what());
        return false;
    }
}

QDateTime TAWS3Client::GetFileDate(const std::string& sFileName)
{
    const std::string method = "GetFileDate";
    try {
        std::vector<TCloudObject> list;
        if (!ListPages(sFileName, list, method)) return NoDate();
        for (const TCloudObject& o : list)
            if (o.Key == sFileName) return o.LastModified;
        return NoDate();
    } catch (const std::exception& e) {
        Log(method, e.what());
        return NoDate();
    }
}

bool TAWS3Client::RemoteCheckFileDate(const std::string& RemoteFileName, const std::string& localFile,
                                      QDateTime* remoteDate)
{
    const std::string method = "RemoteCheckFileDate";
    try {
        namespace fs = std::filesystem;
        std::error_code ec;
        const auto ftime = fs::last_write_time(localFile, ec);
        if (ec) {
            Log(method, "Dosya bulunamadı: " + localFile);
            return false;
        }
        const auto sys = std::chrono::file_clock::to_sys(ftime);
        long long secs = std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
        secs -= ((secs % 2) + 2) % 2; // the two-second resolution of the file-date form
        const QDateTime remote = GetFileDate(RemoteFileName);
        if (remoteDate != nullptr) *remoteDate = remote;
        return remote.toSecsSinceEpoch() > secs + 180;
    } catch (const std::exception& e) {
        Log(method, e.what());
        return false;
    }
}
