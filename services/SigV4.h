#pragma once
// Request signing of the object store (AWS Signature Version 4). Pure: takes a
// request's parts and a moment, returns the signed headers. The client adds
// these headers and nothing else that is signed, so what is sent is exactly what
// was signed.

#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using TSigV4Pairs = std::vector<std::pair<std::string, std::string>>;

struct TSigV4Request {
    std::string Method = "GET";
    std::string Host;        // host, with ":port" when the port is not the scheme's default
    std::string Path = "/";  // not encoded; starts with '/'
    TSigV4Pairs Query;       // not encoded, any order
    TSigV4Pairs Headers;     // further headers to sign (any case), besides host and the x-amz ones
    std::string PayloadHash; // hex SHA-256 of the body
};

struct TSigV4Signed {
    std::string CanonicalRequest;
    std::string StringToSign;
    std::string Signature;
    std::string AmzDate;       // yyyymmddThhmmssZ
    std::string Authorization; // the value of the Authorization header
    TSigV4Pairs Headers; // every header to send: host, the ones given, x-amz-content-sha256, x-amz-date, authorization
};

struct TSigV4Credentials {
    std::string AccessKeyId;
    std::string SecretAccessKey;
    std::string Region;
    std::string Service = "s3";
};

TSigV4Signed SignSigV4(const TSigV4Request& request, const TSigV4Credentials& credentials, std::time_t when);

// Percent-encoding of the store: every byte but A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex);
// '/' kept when keepSlash (object keys in paths).
std::string UriEncode(std::string_view text, bool keepSlash);
// The canonical query: encoded pairs sorted by name, then value, joined with '&'.
std::string CanonicalQuery(const TSigV4Pairs& query);

std::string Sha256Hex(std::string_view data);
