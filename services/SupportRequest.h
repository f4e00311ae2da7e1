#pragma once
// The support request to the maker's web service: one HTTPS POST of a JSON
// body to "/api/services/app/UserRequest/Create" under the service's base
// address. The peer's certificate and host name are always checked (against
// the system's store, or the CA file given); only HTTPS is spoken.
//
// The service decides with its status code alone: once a status line has
// arrived, what follows (a huge, endless or broken answer body) does not turn
// an accepted request into a failed one. Every transfer is bounded: a connect
// limit, a limit on time without progress, a total limit and a cap on the
// answer's size.

#include <cstddef>
#include <string>

// The outcome of one request.
struct TMyRestResponse {
    int Status = 0;         // the transfer's result code (0 = the exchange completed)
    int StatusCode = 0;     // the HTTP status; 0 when no answer came
    std::string StatusText; // the reason phrase of the status line; empty when no answer came
    std::string ErrorText;  // why no answer came, in Turkish; empty when one came
};

// Where and how the request goes.
struct TSupportEndpoint {
    std::string BaseUrl;            // "https://host[:port]", without the path
    std::string CaFile;             // certificates to trust instead of the system's store; empty: the store
    long ConnectTimeoutSec = 15;    // connection with its TLS handshake
    long NoProgressTimeoutSec = 30; // under a byte a second for this long ends the transfer
    long TotalTimeoutSec = 60;
    std::size_t MaxAnswerBytes = 1 << 20; // a longer answer body is not read further
};

extern const char* const SupportRequestPath;

// How much of an answer goes into the log, as received.
inline constexpr std::size_t LoggedAnswerBytes = 4096;

// The JSON text of a request: the five keys in this order, every value a
// string, so nothing typed by the user can change its structure.
std::string SupportRequestBody(const std::string& authorizedName, const std::string& phoneNumber,
                               const std::string& schoolCode, const std::string& description);

// Sends the body and fills the response; never throws. Logs the address, the
// body and the answer (its first LoggedAnswerBytes as received) under "TfrmSupport".
void PostBodyValRestApi(const TSupportEndpoint& endpoint, const std::string& body, TMyRestResponse& response) noexcept;

// The Turkish reason of a transfer that brought no answer, by libcurl's result code.
std::string TransferErrorText(int curlCode);

// The answer as it goes into the log: at most maxBytes, cut at a character
// boundary, with its full length named when it was cut.
std::string AnswerForLog(const std::string& answer, std::size_t maxBytes = LoggedAnswerBytes);
