#include "SigV4.h"

#include "AsciiText.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

namespace {

std::string Hex(const unsigned char* data, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0x0F];
    }
    return out;
}

std::string Hmac(std::string_view key, std::string_view data)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    unsigned int size = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data(), &size) == nullptr)
        throw std::runtime_error("HMAC-SHA256 hesaplanamadı.");
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

std::string Lower(const std::string& s) { return AsciiLowerText(s); }

// Header values are signed trimmed, with inner runs of blanks as one blank.
std::string TrimValue(std::string_view v)
{
    std::string out;
    bool blank = false;
    for (char c : v) {
        if (c == ' ' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

} // namespace

std::string Sha256Hex(std::string_view data)
{
    std::array<unsigned char, SHA256_DIGEST_LENGTH> out{};
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data());
    return Hex(out.data(), out.size());
}

std::string UriEncode(std::string_view text, bool keepSlash)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsAsciiAlnum(static_cast<char>(c)))
            out += ch;
        else if (c == '-' || c == '.' || c == '_' || c == '~')
            out += ch;
        else if (c == '/' && keepSlash)
            out += ch;
        else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        }
    }
    return out;
}

std::string CanonicalQuery(const TSigV4Pairs& query)
{
    TSigV4Pairs encoded;
    for (const auto& [k, v] : query) encoded.emplace_back(UriEncode(k, false), UriEncode(v, false));
    std::sort(encoded.begin(), encoded.end());
    std::string out;
    for (const auto& [k, v] : encoded) {
        if (!out.empty()) out += '&';
        out += k + "=" + v;
    }
    return out;
}

TSigV4Signed SignSigV4(const TSigV4Request& request, const TSigV4Credentials& credentials, std::time_t when)
{
    std::tm utc{};
    gmtime_r(&when, &utc);
    std::array<char, 32> buf{};
    std::strftime(buf.data(), buf.size(), "%Y%m%dT%H%M%SZ", &utc);
    TSigV4Signed out;
    out.AmzDate = buf.data();
    const std::string day = out.AmzDate.substr(0, 8);

    TSigV4Pairs headers;
    headers.emplace_back("host", request.Host);
    for (const auto& [k, v] : request.Headers) headers.emplace_back(Lower(k), TrimValue(v));
    headers.emplace_back("x-amz-content-sha256", request.PayloadHash);
    headers.emplace_back("x-amz-date", out.AmzDate);
    std::sort(headers.begin(), headers.end());

    std::string canonicalHeaders;
    std::string signedHeaders;
    for (const auto& [k, v] : headers) {
        canonicalHeaders += k + ":" + v + "\n";
        if (!signedHeaders.empty()) signedHeaders += ';';
        signedHeaders += k;
    }
    out.CanonicalRequest = request.Method + "\n" + UriEncode(request.Path, true) + "\n" +
                           CanonicalQuery(request.Query) + "\n" + canonicalHeaders + "\n" + signedHeaders + "\n" +
                           request.PayloadHash;

    const std::string scope = day + "/" + credentials.Region + "/" + credentials.Service + "/aws4_request";
    out.StringToSign = "AWS4-HMAC-SHA256\n" + out.AmzDate + "\n" + scope + "\n" + Sha256Hex(out.CanonicalRequest);

    const std::string kDate = Hmac("AWS4" + credentials.SecretAccessKey, day);
    const std::string kRegion = Hmac(kDate, credentials.Region);
    const std::string kService = Hmac(kRegion, credentials.Service);
    const std::string kSigning = Hmac(kService, "aws4_request");
    const std::string sig = Hmac(kSigning, out.StringToSign);
    out.Signature = Hex(reinterpret_cast<const unsigned char*>(sig.data()), sig.size());
    out.Authorization = "AWS4-HMAC-SHA256 Credential=" + credentials.AccessKeyId + "/" + scope +
                        ",SignedHeaders=" + signedHeaders + ",Signature=" + out.Signature;
    out.Headers = headers;
    out.Headers.emplace_back("authorization", out.Authorization);
    return out;
}
