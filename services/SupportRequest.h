#pragma once
// The support request to the maker's web service: one HTTPS POST of a JSON
// body to "/api/services/app/UserRequest/Create" under the service's base
// address. The peer's certificate and host name are always checked (against
// the system's store, or the CA file given); only HTTPS is spoken.

#include <string>

// The outcome of one request.
struct TMyRestResponse {
    int Status = 0;         // the transfer's result code (0 = the exchange completed)
    int StatusCode = 0;     // the HTTP status; 0 when no answer came
    std::string StatusText; // the reason phrase of the status line; empty when no answer came
};

// Where and how the request goes.
struct TSupportEndpoint {
    std::string BaseUrl; // "https://host[:port]", without the path
    std::string CaFile;  // certificates to trust instead of the system's store; empty: the store
    long ConnectTimeoutSec = 15;
    long TotalTimeoutSec = 60;
};

extern const char* const SupportRequestPath;

// The JSON text of a request: the five keys in this order, every value a
// string, so nothing typed by the user can change its structure.
std::string SupportRequestBody(const std::string& authorizedName, const std::string& phoneNumber,
                               const std::string& schoolCode, const std::string& description);

// Sends the body and fills the response; never throws. Logs the address, the
// body and the answer (indented by 4 when it is JSON) under "TfrmSupport".
void PostBodyValRestApi(const TSupportEndpoint& endpoint, const std::string& body, TMyRestResponse& response) noexcept;
