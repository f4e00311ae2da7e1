#include "AWS3Client.h"

#include <QCoreApplication>
#include <QThread>

#include <curl/curl.h>
#include <pugixml.hpp>

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

#include "AsciiText.h"
#include "DataArchive.h"
#include "DecimalText.h"
#include "ErrorText.h"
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
    const std::atomic<bool>* Cancel = nullptr;
    std::atomic<std::int64_t>* Done = nullptr;
    std::atomic<std::int64_t>* Total = nullptr;
    std::string Body;
    std::int64_t MaxBody = 0; // answers kept in memory (XML, errors)
    std::string StatusLine;
    long Status = 0;
    std::int64_t Announced = -1; // Content-Length of the answer
    TFileSink* Sink = nullptr;   // the body of a 200 answer, when streamed
    std::int64_t MaxObject = 0;
    std::int64_t Received = 0;
    std::int64_t TooLarge = 0; // the size that was refused (-1: past the limit, total not known)
    std::int64_t Limit = 0;
    bool ObjectLimit = false;
    std::exception_ptr SinkError;
    std::string_view Upload;
    std::ifstream* UploadFile = nullptr;
    std::size_t UploadPos = 0;

    bool Streaming() const { return Sink != nullptr && Status == 200; }
};

std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->Streaming()) {
        t->Received += static_cast<std::int64_t>(n);
        if (t->Received > t->MaxObject) {
            t->TooLarge = -1;
            t->Limit = t->MaxObject;
            t->ObjectLimit = true;
            return 0;
        }
        try {
            t->Sink->Write(data, n);
        } catch (...) {
            t->SinkError = std::current_exception();
            return 0;
        }
        return n;
    }
    if (static_cast<std::int64_t>(t->Body.size() + n) > t->MaxBody) {
        t->TooLarge = -1;
        t->Limit = t->MaxBody;
        return 0;
    }
    t->Body.append(data, n);
    return n;
}

bool StartsWithNoCase(std::string_view line, std::string_view prefix)
{
    if (line.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(line[i]) != prefix[i]) return false;
    return true;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    // The last status line counts (a "100 Continue" may come first).
    if (line.rfind("HTTP/", 0) == 0) {
        t->StatusLine = std::string(line);
        t->Announced = -1;
        const auto sp = line.find(' ');
        t->Status = sp == std::string_view::npos ? 0 : std::atol(std::string(line.substr(sp + 1, 3)).c_str());
    } else if (StartsWithNoCase(line, "content-length:")) {
        t->Announced = std::atoll(std::string(line.substr(15)).c_str());
        // A length past the limit is refused before a byte of the body is read.
        const std::int64_t limit = t->Streaming() ? t->MaxObject : t->MaxBody;
        if (t->Announced > limit) {
            t->TooLarge = t->Announced;
            t->Limit = limit;
            t->ObjectLimit = t->Streaming();
            return 0;
        }
    }
    return size * count;
}

std::size_t OnRead(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    if (t->UploadFile != nullptr) {
        t->UploadFile->read(buffer, static_cast<std::streamsize>(size * count));
        if (t->UploadFile->bad()) return CURL_READFUNC_ABORT;
        return static_cast<std::size_t>(t->UploadFile->gcount());
    }
    const std::size_t n = std::min(size * count, t->Upload.size() - t->UploadPos);
    std::copy_n(t->Upload.data() + t->UploadPos, n, buffer);
    t->UploadPos += n;
    return n;
}

int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    auto* t = static_cast<Transfer*>(user);
    t->Done->store(std::max<std::int64_t>(dlnow, ulnow));
    t->Total->store(std::max<std::int64_t>(dltotal, ultotal));
    return t->Abort->load() || t->Cancel->load() ? 1 : 0;
}

// "1.234,5 MB": sizes in the messages, with the Turkish decimal comma.
std::string SizeText(std::int64_t bytes)
{
    std::string s;
    if (bytes >= 1048576)
        s = FixedText(static_cast<double>(bytes) / 1048576.0, 1) + " MB";
    else if (bytes >= 1024)
        s = FixedText(static_cast<double>(bytes) / 1024.0, 1) + " KB";
    else
        s = std::to_string(bytes) + " bayt";
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// The Turkish reason of a transfer that ended without a whole answer.
std::string TransferFailure(CURLcode rc, CURL* c, const Transfer& t, const TAWS3Settings& settings, bool objectTransfer)
{
    const std::string unreachable = "Sunucuya ulaşılamadı: ";
    if (t.TooLarge != 0) {
        if (!t.ObjectLimit)
            return "Sunucunun yanıtı çok büyük; en çok " + SizeText(t.Limit) + " okunur. İşlem durduruldu.";
        if (t.TooLarge > 0)
            return "Dosya çok büyük (" + SizeText(t.TooLarge) + "); en çok " + SizeText(t.Limit) + " kabul edilir.";
        return "Dosya " + SizeText(t.Limit) + " sınırını aştı; aktarım durduruldu.";
    }
    switch (rc) {
    case CURLE_ABORTED_BY_CALLBACK:
        return t.Cancel->load() ? "İşlem iptal edildi." : "İşlem durduruldu: program kapanıyor.";
    case CURLE_OPERATION_TIMEDOUT: {
        long requestBytes = 0; // nothing is sent before the connection stands
        curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &requestBytes);
        if (requestBytes == 0)
            return unreachable + std::to_string(settings.ConnectTimeoutSeconds) + " saniye içinde bağlanılamadı.";
        curl_off_t total = 0;
        curl_easy_getinfo(c, CURLINFO_TOTAL_TIME_T, &total);
        const long limit = objectTransfer ? settings.ObjectTimeoutSeconds : settings.TotalTimeoutSeconds;
        if (total / 1000000 >= limit) return "Aktarım " + std::to_string(limit) + " saniyede bitmedi; durduruldu.";
        return "Sunucu " + std::to_string(settings.LowSpeedSeconds) + " saniyedir veri aktarmıyor; aktarım durduruldu.";
    }
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return unreachable + "sunucunun adı çözülemedi. İnternet bağlantınızı denetleyin.";
    case CURLE_COULDNT_CONNECT: return unreachable + "bağlantı kurulamadı.";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE: return unreachable + "sunucunun güvenlik sertifikası doğrulanamadı.";
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return "Sunucuyla bağlantı aktarım sırasında kesildi; dosya eksik kaldı.";
    case CURLE_SEND_ERROR: return "Sunucuya veri gönderilirken bağlantı kesildi.";
    case CURLE_READ_ERROR: return "Gönderilecek dosya okunamadı.";
    case CURLE_WRITE_ERROR: return "İndirilen veri diske yazılamadı.";
    default: return "Sunucuyla iletişim kurulamadı (hata " + std::to_string(static_cast<int>(rc)) + ").";
    }
}

// Hex SHA-256 of a file, read in pieces.
std::string FileSha256Hex(const std::string& path, std::int64_t& size)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Dosya okunamadı: " + path);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("Dosyanın özeti hesaplanamadı.");
    std::vector<char> buf(1 << 20);
    size = 0;
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        const auto n = in.gcount();
        if (n > 0) EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<std::size_t>(n));
        size += n;
    }
    if (in.bad()) throw std::runtime_error("Dosya okunamadı: " + path);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx.get(), md, &len);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < len; ++i) hex += std::string{digits[md[i] >> 4], digits[md[i] & 15]};
    return hex;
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

// Entries without a readable date named one by one in the log; past these, only their number.
constexpr std::int64_t MaxUndatedLogged = 20;

// A text from the store for one log line: at most 200 bytes, not cut inside a character.
// The log itself masks control characters and line separators (WriteLog).
std::string LogSafe(std::string text)
{
    if (text.size() <= 200) return text;
    std::size_t end = 200;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "...";
}

std::string WithSlashPrefix(const std::string& path)
{
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

} // namespace

TAWS3Client::TAWS3Client(TAWS3Settings settings, std::string bucket)
    : FaAmazonConn(std::move(settings)), FsBucket(std::move(bucket)),
      FMaxDownloadBytes(FaAmazonConn.MaxBackupBytes > 0 ? FaAmazonConn.MaxBackupBytes : MaxArchiveBytes())
{
    InitCurl();
}

QDateTime TAWS3Client::NoDate() { return QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC); }

QDateTime TAWS3Client::ReadCloudDateTime(const std::string& text)
{
    const QDateTime t = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    return t.isValid() ? t.toUTC() : QDateTime();
}

QDateTime TAWS3Client::ParseCloudDateTime(const std::string& text, std::string& display)
{
    const QDateTime utc = ReadCloudDateTime(text);
    if (!utc.isValid()) throw std::runtime_error("Tarih okunamadı: " + text);
    const QDateTime local = utc.toLocalTime();
    display = "Parsed date/time: " + local.toString("yyyy-MM-dd HH:mm:ss").toStdString();
    return local;
}

std::string TAWS3Client::StatusFailure(long code)
{
    std::string why;
    if (code == 404)
        why = "İstenen dosya sunucuda bulunamadı";
    else if (code == 401 || code == 403)
        why = "Sunucu erişimi reddetti; erişim anahtarlarını denetleyin";
    else if (code >= 500)
        why = "Sunucu şu anda hizmet veremiyor; bir süre sonra yeniden deneyin";
    else
        why = "Sunucu isteği kabul etmedi";
    // The server's reason phrase is English; it goes to the log line only.
    return why + " (" + std::to_string(code) + ").";
}

void TAWS3Client::Log(const std::string& method, const std::string& text) const { WriteLog(Unit, method, text); }

void TAWS3Client::Fail(const std::string& method, const std::string& why)
{
    Log(method, why);
    FLastError = why;
}

void TAWS3Client::Fail(const std::string& method)
{
    // The log keeps the library's own words; the user reads Turkish.
    const std::exception_ptr error = std::current_exception();
    std::string logged = UserErrorText(error);
    FLastError = logged;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (logged != e.what()) logged += " [" + LibraryErrorText(e) + "]";
    } catch (...) {}
    Log(method, logged);
}

void TAWS3Client::CheckKeys() const
{
    if (!Configured()) throw std::runtime_error("Çevrimiçi yedekleme ayarlanmamış.");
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

std::string TAWS3Client::Send(const std::string& method, const std::string& key,
                              const std::vector<std::pair<std::string, std::string>>& query, const TUpload& body,
                              TDownload* download)
{
    FaCloudRespInfo = {};
    FProgressDone = 0;
    FProgressTotal = 0;
    CheckKeys();
    if (FAbort) throw std::runtime_error("İşlem durduruldu: program kapanıyor.");
    if (FCancel) throw std::runtime_error("İşlem iptal edildi.");
    std::string url;
    TSigV4Request req = RequestFor(FaAmazonConn, FsBucket, method, key, query, url);
    req.PayloadHash = body.File.empty() ? Sha256Hex(body.Bytes) : body.Hash;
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

    Transfer t;
    t.Abort = &FAbort;
    t.Cancel = &FCancel;
    t.Done = &FProgressDone;
    t.Total = &FProgressTotal;
    // Answers kept in memory: XML, or a small object read whole.
    t.MaxBody = download != nullptr && download->Sink == nullptr ? download->MaxBytes : FaAmazonConn.MaxXmlBytes;
    t.Upload = body.Bytes;
    std::ifstream file;
    if (!body.File.empty()) {
        file.open(body.File, std::ios::binary);
        if (!file) throw std::runtime_error("Gönderilecek dosya okunamadı.");
        t.UploadFile = &file;
    }
    if (download != nullptr && download->Sink != nullptr) {
        t.Sink = download->Sink;
        t.MaxObject = download->MaxBytes;
    }
    const bool objectTransfer = (download != nullptr && download->Sink != nullptr) || method == "PUT";
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, FaAmazonConn.ConnectTimeoutSeconds);
    // A stalled transfer ends after LowSpeedSeconds; the total limit is only a backstop.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, FaAmazonConn.LowSpeedBytes);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, FaAmazonConn.LowSpeedSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT,
                     objectTransfer ? FaAmazonConn.ObjectTimeoutSeconds : FaAmazonConn.TotalTimeoutSeconds);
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
        const std::int64_t size = body.File.empty() ? static_cast<std::int64_t>(body.Bytes.size()) : body.Size;
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    } else if (method != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    const CURLcode rc = curl_easy_perform(c);
    if (t.SinkError) std::rethrow_exception(t.SinkError);
    FSizeRefused = t.TooLarge != 0 && t.ObjectLimit;
    if (rc != CURLE_OK) throw std::runtime_error(TransferFailure(rc, c, t, FaAmazonConn, objectTransfer));
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    FaCloudRespInfo.StatusCode = code;
    FaCloudRespInfo.StatusMessage = ReasonPhrase(t.StatusLine);
    // A status line without a reason phrase (HTTP/2) still says something.
    if (FaCloudRespInfo.StatusMessage.empty()) FaCloudRespInfo.StatusMessage = "HTTP " + std::to_string(code);
    if (download != nullptr) download->Received = t.Received;
    return std::move(t.Body);
}

std::string TAWS3Client::Send(const std::string& method, const std::string& key,
                              const std::vector<std::pair<std::string, std::string>>& query)
{
    return Send(method, key, query, TUpload());
}

bool TAWS3Client::UploadFile(const std::string& sSourceFilePathAndName, const std::string& sDestinationFilePathAndName)
{
    const std::string method = "UploadFile";
    FLastError.clear();
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(sSourceFilePathAndName, ec)) {
            FLastError = "Gönderilecek dosya bulunamadı.";
            return false;
        }
        TUpload body;
        body.File = sSourceFilePathAndName;
        body.Hash = FileSha256Hex(sSourceFilePathAndName, body.Size);
        CheckKeys();
        Log(method,
            "UploadObject FsBucket:" + FsBucket + "; sDestinationFilePathAndName:" + sDestinationFilePathAndName + ";");
        Send("PUT", sDestinationFilePathAndName, {}, body);
        LogCloudResponse(method);
        if (FaCloudRespInfo.StatusCode == 200) return true;
        FLastError = StatusFailure(FaCloudRespInfo.StatusCode);
        return false;
    } catch (...) {
        Fail(method);
        return false;
    }
}

bool TAWS3Client::DownloadToFile(const std::string& key, const std::string& path, std::int64_t maxBytes,
                                 std::int64_t expectedSize)
{
    const std::string method = "DownloadFile";
    FLastError.clear();
    FSizeRefused = false;
    int fd = -1;
    const auto closeAndRemove = [&] {
        if (fd >= 0) FileOps().Close(fd);
        fd = -1;
        std::error_code ec;
        std::filesystem::remove(path, ec);
    };
    try {
        CheckKeys();
        Log(method, "GetObject FsBucket:" + FsBucket + "; sSourceFilePathAndName:" + key + ";");
        FSizeRefused = expectedSize > maxBytes;
        if (FSizeRefused)
            throw std::runtime_error("Dosya çok büyük (" + SizeText(expectedSize) + "); en çok " + SizeText(maxBytes) +
                                     " kabul edilir.");
        if (const int err = FileOps().Create(path, fd))
            throw std::runtime_error("Dosya oluşturulamadı: " + path + ": " + FileErrorText(err));
        TFileSink sink(fd, path);
        TDownload download{&sink, maxBytes, 0};
        Send("GET", key, {}, TUpload(), &download);
        LogCloudResponse(method);
        if (FaCloudRespInfo.StatusCode != 200) {
            closeAndRemove();
            FLastError = StatusFailure(FaCloudRespInfo.StatusCode);
            return false;
        }
        sink.Flush();
        const int closed = FileOps().Close(fd);
        fd = -1;
        if (closed != 0) throw std::runtime_error("Dosya yazılamadı: " + path + ": " + FileErrorText(closed));
        FSizeRefused = expectedSize >= 0 && download.Received != expectedSize;
        if (FSizeRefused)
            throw std::runtime_error("Dosya eksik ya da fazla geldi (" + std::to_string(download.Received) + " / " +
                                     std::to_string(expectedSize) + " bayt).");
        return true;
    } catch (...) {
        closeAndRemove();
        Fail(method);
        return false;
    }
}

bool TAWS3Client::DownloadBytes(const std::string& key, std::string& out, std::int64_t maxBytes)
{
    const std::string method = "DownloadFile";
    FLastError.clear();
    try {
        CheckKeys();
        Log(method, "GetObject FsBucket:" + FsBucket + "; sSourceFilePathAndName:" + key + ";");
        TDownload inMemory{nullptr, maxBytes, 0};
        std::string body = Send("GET", key, {}, TUpload(), &inMemory);
        LogCloudResponse(method);
        if (FaCloudRespInfo.StatusCode != 200) {
            FLastError = StatusFailure(FaCloudRespInfo.StatusCode);
            return false;
        }
        out = std::move(body);
        return true;
    } catch (...) {
        Fail(method);
        return false;
    }
}

bool TAWS3Client::SaveObject(const std::string& key, const std::string& path)
{
    // The object goes into "<path>.pelorin.tmp" and replaces the file only when whole.
    struct Refused {};
    try {
        CommitFileByPath(path, [&](const std::string& temp) {
            if (!DownloadToFile(key, temp, FMaxDownloadBytes)) throw Refused{};
        });
        return true;
    } catch (const Refused&) {
    } catch (...) {
        Fail("DownloadFile");
    }
    return false;
}

bool TAWS3Client::DownloadFile(const std::string& sSourceFilePathAndName,
                               const std::string& sDestinationFilePathAndName)
{
    if (SaveObject(sSourceFilePathAndName, sDestinationFilePathAndName)) return true;
    if (OnUiThread()) ShowWarning("Hata: " + FLastError);
    return false;
}

bool TAWS3Client::ListPages(const std::string& prefix, std::vector<TCloudObject>& out, const std::string& method)
{
    std::vector<TCloudObject> found;
    std::int64_t nameBytes = 0;
    std::string token;
    std::set<std::string> seen;
    std::int64_t entries = 0;
    std::int64_t& undated = FListUndated;
    undated = 0;
    for (int page = 1;; ++page) {
        std::vector<std::pair<std::string, std::string>> query{{"list-type", "2"}, {"prefix", prefix}};
        if (FPageSize > 0) query.emplace_back("max-keys", std::to_string(FPageSize));
        if (!token.empty()) query.emplace_back("continuation-token", token);
        CheckKeys();
        Log(method, "GetBucket:" + FsBucket + "; prefix:" + prefix + ";");
        const std::string body = Send("GET", {}, query);
        LogCloudResponse(method);
        if (FaCloudRespInfo.StatusCode != 200) {
            FLastError = StatusFailure(FaCloudRespInfo.StatusCode);
            return false;
        }
        pugi::xml_document doc;
        const pugi::xml_node result =
            doc.load_buffer(body.data(), body.size()) ? Child(doc, "ListBucketResult") : pugi::xml_node();
        if (!result) {
            FLastError = "Sunucunun yanıtı okunamadı: dosya listesi yok.";
            return false;
        }
        for (pugi::xml_node n = result.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element || !IsNamed(n, "Contents")) continue;
            TCloudObject o;
            o.Key = Child(n, "Key").text().get();
            o.ETag = Child(n, "ETag").text().get();
            // Every entry counts against the bounds, kept or not: a store that sends page after
            // page of entries the program leaves out is stopped as soon as one that it keeps.
            nameBytes += static_cast<std::int64_t>(o.Key.size() + o.ETag.size());
            if (++entries > FaAmazonConn.MaxListKeys || nameBytes > FaAmazonConn.MaxListNameBytes)
                throw std::runtime_error("Sunucudaki dosya listesi çok uzun: en çok " +
                                         GroupedNumber(FaAmazonConn.MaxListKeys) + " dosya (adlarıyla en çok " +
                                         SizeText(FaAmazonConn.MaxListNameBytes) + ") okunur; listeleme durduruldu.");
            const std::string date = Child(n, "LastModified").text().get();
            o.LastModified = ReadCloudDateTime(date);
            // One entry without a readable date is left out, as a bad name is: the rest still list.
            if (!o.LastModified.isValid()) {
                if (++undated <= MaxUndatedLogged)
                    Log(method, "Tarihi okunamayan dosya listeye alınmadı: " + LogSafe(o.Key) +
                                    " (tarih: " + LogSafe(date) + ")");
                continue;
            }
            o.Size = Child(n, "Size").text().as_llong(-1);
            found.push_back(std::move(o));
        }
        const bool more = std::string_view(Child(result, "IsTruncated").text().get()) == "true";
        token = Child(result, "NextContinuationToken").text().get();
        if (!more) break;
        // A store that sends the same place again, or no end, would keep the program busy for ever.
        if (token.empty()) throw std::runtime_error("Sunucu listenin devamını bildirmedi; listeleme durduruldu.");
        if (!seen.insert(token).second)
            throw std::runtime_error("Sunucu listenin devamını hep aynı yerden veriyor; listeleme durduruldu.");
        if (page >= FaAmazonConn.MaxListPages)
            throw std::runtime_error("Liste " + std::to_string(FaAmazonConn.MaxListPages) +
                                     " sayfayı aştı; listeleme durduruldu.");
    }
    if (undated > MaxUndatedLogged)
        Log(method, "Tarihi okunamadığı için listeye alınmayan dosya: " + std::to_string(undated) + " (ilk " +
                        std::to_string(MaxUndatedLogged) + " tanesi yukarıda).");
    out = std::move(found);
    return true;
}

bool TAWS3Client::ListFiles(const std::string& sPath, std::vector<TCloudObject>& aList)
{
    const std::string method = "ListFiles";
    FLastError.clear();
    try {
        if (ListPages(WithSlashPrefix(sPath), aList, method)) return true;
        Log(method, "Dosya sunucuda bulunamadı.");
        return false;
    } catch (...) {
        Fail(method);
        return false;
    }
}

TRemoteState TAWS3Client::RemoteFileState(const std::string& sPath, const std::string& sFileName)
{
    const std::string method = "RemoteFileExists";
    FLastError.clear();
    try {
        const std::string key = WithSlashPrefix(sPath) + sFileName;
        std::vector<TCloudObject> list;
        if (!ListPages(key, list, method)) return TRemoteState::Unknown;
        for (const TCloudObject& o : list)
            if (o.Key == key) return TRemoteState::Exists;
        return TRemoteState::Missing;
    } catch (...) {
        Fail(method);
        return TRemoteState::Unknown;
    }
}

bool TAWS3Client::RemoteFileExists(const std::string& sPath, const std::string& sFileName)
{
    return RemoteFileState(sPath, sFileName) == TRemoteState::Exists;
}

bool TAWS3Client::RemoteDeleteFile(const std::string& sFileName)
{
    const std::string method = "RemoteDeleteFile";
    FLastError.clear();
    try {
        CheckKeys();
        Log(method, "DeleteObject FsBucket:" + FsBucket + "; sFileName:" + sFileName + ";");
        Send("DELETE", sFileName, {});
        LogCloudResponse(method);
        if (FaCloudRespInfo.StatusCode == 200 || FaCloudRespInfo.StatusCode == 204) return true;
        FLastError = StatusFailure(FaCloudRespInfo.StatusCode);
        return false;
    } catch (...) {
        Fail(method);
        return false;
    }
}

TRemoteState TAWS3Client::GetFileInfo(const std::string& sFileName, TCloudObject& out)
{
    const std::string method = "GetFileDate";
    FLastError.clear();
    try {
        std::vector<TCloudObject> list;
        if (!ListPages(sFileName, list, method)) return TRemoteState::Unknown;
        for (TCloudObject& o : list)
            if (o.Key == sFileName) {
                out = std::move(o);
                return TRemoteState::Exists;
            }
        return TRemoteState::Missing;
    } catch (...) {
        Fail(method);
        return TRemoteState::Unknown;
    }
}

QDateTime TAWS3Client::GetFileDate(const std::string& sFileName)
{
    TCloudObject o;
    return GetFileInfo(sFileName, o) == TRemoteState::Exists ? o.LastModified : NoDate();
}

bool TAWS3Client::RemoteCheckFileDate(const std::string& RemoteFileName, const std::string& localFile,
                                      TCloudObject* remote)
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
        TCloudObject o;
        if (GetFileInfo(RemoteFileName, o) != TRemoteState::Exists) o.LastModified = NoDate();
        if (remote != nullptr) *remote = o;
        return o.LastModified.toSecsSinceEpoch() > secs + 180;
    } catch (const std::exception& e) {
        Log(method, LibraryErrorText(e));
        return false;
    }
}
