/*
 * Builds the PUT request for one object and signs it with AWS Signature Version 4. Path, headers
 * and body hash form a canonical text, whose hash is signed together with the time and the scope.
 * The store repeats the calculation on what it receives, so the signed values must be exactly
 * those sent.
 */
#include "core/log/appenders/ObjectStoreRequest.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/Hash.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"

#include <map>

namespace QEL {
namespace {

constexpr std::string_view kAlgorithm = "AWS4-HMAC-SHA256";

/// Each part of the scope narrows the key down further.
std::string Sign(const std::string& secretKey, const std::string& scope, std::string_view text)
{
    Bytes key = ToBytes("AWS4" + secretKey);
    // Each digest is the key of the next round: day, region, "s3", then "aws4_request".
    for (const std::string& part : Split(scope, '/')) {
        key = HmacSha256(key, AsBytes(part));
    }
    return ToHex(HmacSha256(key, AsBytes(text)));
}

std::string HostOf(const std::string& endpoint)
{
    // The port stays. A trailing slash would leave nothing, so the caller trims it first.
    return endpoint.substr(endpoint.rfind('/') + 1);
}

} // namespace

HttpRequest MakePutObjectRequest(const ObjectStoreAccount& account, std::string_view key, Bytes content,
                                 DateTime utcNow)
{
    const std::string endpoint = TrimEnd(account.Endpoint, "/");
    // Slashes in the key stay separators, in the URL as in the signed text.
    const std::string path = Replace(UrlEncode(Concat("/", account.Bucket, "/", key)), "%2F", "/");
    const std::string time = utcNow.ToString("yyyyMMdd'T'HHmmss'Z'");
    const std::string contentHash = ToHex(Sha256(content));

    // The map yields the names sorted, as the signature requires; they must be lower case too.
    std::map<std::string, std::string> headers = {
        {"host", HostOf(endpoint)}, {"x-amz-content-sha256", contentHash}, {"x-amz-date", time}};
    if (!account.SessionToken.empty()) {
        headers["x-amz-security-token"] = account.SessionToken;
    }

    HttpRequest request{.Url = endpoint + path, .Method = HttpMethod::Put, .Body = std::move(content)};
    std::string headerLines;
    std::vector<std::string> headerNames;
    for (const auto& [name, value] : headers) {
        request.Headers.Add(name, value);
        headerLines += Format("{0}:{1}\n", name, value);
        headerNames.push_back(name);
    }

    const std::string signedNames = Join(";", headerNames);
    // The empty line after the path stands for the absent query.
    const std::string canonical = Format("PUT\n{0}\n\n{1}\n{2}\n{3}", path, headerLines, signedNames, contentHash);
    const std::string scope = Format("{0}/{1}/s3/aws4_request", utcNow.ToString("yyyyMMdd"), account.Region);
    const std::string signature =
        Sign(account.SecretKey, scope, Format("{0}\n{1}\n{2}\n{3}", kAlgorithm, time, scope, Sha256Hex(canonical)));
    request.Headers.Add("Authorization", Format("{0} Credential={1}/{2}, SignedHeaders={3}, Signature={4}", kAlgorithm,
                                                account.AccessKey, scope, signedNames, signature));
    return request;
}

} // namespace QEL
