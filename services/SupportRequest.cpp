#include "SupportRequest.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "ErrorText.h"
#include "LogWriter.h"

const char* const SupportRequestPath = "/api/services/app/UserRequest/Create";

namespace {

constexpr const char* Unit = "TfrmSupport";
constexpr const char* Method = "PostBodyValRestApi";

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The answer body up to its cap; past the cap the transfer is refused.
struct TAnswer {
    std::string Text;
    std::size_t Cap = 0;
};

size_t CollectBody(char* data, size_t size, size_t count, void* user)
{
    auto* answer = static_cast<TAnswer*>(user);
    const std::size_t n = size * count;
    if (n > answer->Cap - answer->Text.size()) {
        answer->Text.append(data, answer->Cap - answer->Text.size());
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    answer->Text.append(data, n);
    return n;
}

// A reason phrase is shown to the user: a line of it is enough.
constexpr std::size_t MaxReasonBytes = 200;

// Keeps the reason phrase of the last status line ("HTTP/1.1 500 Internal Server Error").
size_t CollectHeader(char* data, size_t size, size_t count, void* user)
{
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        std::string reason;
        const auto code = line.find(' ');
        if (code != std::string::npos) {
            const auto text = line.find(' ', code + 1);
            if (text != std::string::npos) reason = line.substr(text + 1);
        }
        while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n')) reason.pop_back();
        if (reason.size() > MaxReasonBytes) {
            reason.resize(MaxReasonBytes);
            while (!reason.empty() && (static_cast<unsigned char>(reason.back()) & 0x80) != 0) reason.pop_back();
        }
        *static_cast<std::string*>(user) = reason;
    }
    return size * count;
}

void Check(CURLcode code)
{
    if (code != CURLE_OK) throw std::runtime_error(curl_easy_strerror(code));
}

} // namespace

std::string SupportRequestBody(const std::string& authorizedName, const std::string& phoneNumber,
                               const std::string& schoolCode, const std::string& description)
{
    nlohmann::ordered_json body;
    body["authorizedName"] = authorizedName;
    body["phoneNumber"] = phoneNumber;
    body["schoolCode"] = schoolCode;
    body["requestType"] = "3";
    body["description"] = description;
    // Invalid UTF-8 becomes U+FFFD rather than an exception.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string TransferErrorText(int curlCode)
{
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_COULDNT_RESOLVE_HOST: return "Sunucunun adı çözümlenemedi; internet bağlantınızı denetleyin.";
    case CURLE_COULDNT_RESOLVE_PROXY: return "Vekil sunucunun adı çözümlenemedi.";
    case CURLE_COULDNT_CONNECT: return "Sunucuya bağlanılamadı; internet bağlantınızı denetleyin.";
    case CURLE_OPERATION_TIMEDOUT: return "Sunucu zamanında yanıt vermedi.";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return "Sunucunun sertifikası doğrulanamadı; bağlantı reddedildi.";
    case CURLE_SSL_CONNECT_ERROR: return "Sunucuyla güvenli bağlantı kurulamadı.";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return "Sunucuyla bağlantı kesildi.";
    case CURLE_GOT_NOTHING: return "Sunucu yanıt vermeden bağlantıyı kapattı.";
    case CURLE_WEIRD_SERVER_REPLY: return "Sunucunun yanıtı anlaşılamadı.";
    case CURLE_WRITE_ERROR: return "Sunucunun yanıtı çok uzun.";
    case CURLE_UNSUPPORTED_PROTOCOL: return "Destek servisinin adresi https:// ile başlamalıdır.";
    case CURLE_URL_MALFORMAT: return "Destek servisinin adresi geçersiz.";
    case CURLE_OUT_OF_MEMORY: return "Bellek yetersiz.";
    default: return "Bağlantı hatası (kod " + std::to_string(curlCode) + ").";
    }
}

std::string AnswerForLog(const std::string& answer, std::size_t maxBytes)
{
    if (answer.size() <= maxBytes) return answer;
    std::size_t end = maxBytes;
    // Not in the middle of a UTF-8 sequence: back over its continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(answer[end]) & 0xC0) == 0x80) --end;
    return answer.substr(0, end) + " ... (" + std::to_string(answer.size()) + " bayt, kısaltıldı)";
}

void PostBodyValRestApi(const TSupportEndpoint& endpoint, const std::string& body, TMyRestResponse& response) noexcept
{
    response = TMyRestResponse{};
    try {
        InitCurlOnce();
        const std::string url = endpoint.BaseUrl + SupportRequestPath;
        WriteLog(Unit, Method, "BaseURL: " + url);
        WriteLog(Unit, Method, "Request: " + body);

        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
        if (!curl) throw std::runtime_error("curl_easy_init");
        std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
            curl_slist_append(nullptr, "Content-Type: application/json"), &curl_slist_free_all);
        TAnswer answer;
        answer.Cap = endpoint.MaxAnswerBytes;
        std::string reason;
        CURL* c = curl.get();
        Check(curl_easy_setopt(c, CURLOPT_URL, url.c_str()));
        // Only HTTPS, also after a redirect; the peer is always checked.
        Check(curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https"));
        Check(curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
        Check(curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L));
        Check(curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L));
        if (!endpoint.CaFile.empty()) Check(curl_easy_setopt(c, CURLOPT_CAINFO, endpoint.CaFile.c_str()));
        Check(curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L));
        Check(curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, endpoint.ConnectTimeoutSec));
        // Less than one byte a second for this long: the service has stopped answering.
        Check(curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L));
        Check(curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, endpoint.NoProgressTimeoutSec));
        Check(curl_easy_setopt(c, CURLOPT_TIMEOUT, endpoint.TotalTimeoutSec));
        Check(curl_easy_setopt(c, CURLOPT_POST, 1L));
        Check(curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data()));
        Check(curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())));
        Check(curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get()));
        Check(curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CollectBody));
        Check(curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer));
        Check(curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &CollectHeader));
        Check(curl_easy_setopt(c, CURLOPT_HEADERDATA, &reason));

        const CURLcode rc = curl_easy_perform(c);
        response.Status = static_cast<int>(rc);
        long code = 0;
        if (curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) code = 0;
        if (code < 200) { // no final status line: the service has not decided
            response.ErrorText = TransferErrorText(rc == CURLE_OK ? CURLE_GOT_NOTHING : rc);
            WriteLog(Unit, Method, response.ErrorText + " (" + curl_easy_strerror(rc) + ")");
            return;
        }
        // The status line has come: it alone says whether the request was taken,
        // whatever became of the answer's body.
        response.StatusCode = static_cast<int>(std::min<long>(code, std::numeric_limits<int>::max()));
        response.StatusText = reason;
        // The reason phrase is the server's English: the user reads the code, the log keeps both.
        if (code >= 300)
            WriteLog(Unit, Method, "StatusCode:" + std::to_string(code) + "; StatusMessage:" + reason + ";");
        // Logged as received, never parsed: an answer can be of any size or depth.
        WriteLog(Unit, Method, "Response: " + AnswerForLog(answer.Text));
        if (rc != CURLE_OK)
            WriteLog(Unit, Method,
                     "Yanıtın gövdesi yarıda kaldı: " + TransferErrorText(rc) + " (" + curl_easy_strerror(rc) + ")");
    } catch (const std::exception& e) {
        response.StatusCode = 0;
        response.StatusText.clear();
        response.ErrorText = "İstek hazırlanamadı.";
        try {
            WriteLog(Unit, Method, LibraryErrorText(e));
        } catch (...) {}
    } catch (...) {
        response.StatusCode = 0;
        response.StatusText.clear();
        response.ErrorText = "İstek hazırlanamadı.";
    }
}
