#include "SupportRequest.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <stdexcept>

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

size_t CollectBody(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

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
        *static_cast<std::string*>(user) = reason;
    }
    return size * count;
}

std::string Indented(const std::string& answer)
{
    const nlohmann::json value = nlohmann::json::parse(answer, nullptr, false);
    if (value.is_discarded()) return {};
    return value.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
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
        std::string answer;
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
        if (rc != CURLE_OK) throw std::runtime_error(curl_easy_strerror(rc));
        long code = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
        response.StatusCode = static_cast<int>(code);
        response.StatusText = reason;
        WriteLog(Unit, Method, "Response: " + Indented(answer));
    } catch (const std::exception& e) {
        response.StatusCode = 0;
        response.StatusText.clear();
        try {
            WriteLog(Unit, Method, e.what());
        } catch (...) {}
    } catch (...) {
        response.StatusCode = 0;
        response.StatusText.clear();
    }
}
