/*
 * Stores uploaded objects in memory after recomputing the AWS Signature Version 4 of each PUT. The
 * constructor copies the credentials from EntranceService, the same ones its client configuration
 * hands out, so both sides sign with equal keys. Put asks IsSigned first and changes the store
 * only when it agrees.
 */
#include "sandbox/services/LogStoreService.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/Hash.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "sandbox/Sandbox.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/EntranceService.h"

namespace sandbox {
namespace {

constexpr std::string_view kAlgorithm = "AWS4-HMAC-SHA256";

/// The value after "name=" in the authorisation header, up to the next comma.
std::string Part(const std::string& header, const std::string& name)
{
    const size_t start = header.find(name + "=");
    if (start == std::string::npos) {
        return {};
    }
    const size_t from = start + name.size() + 1;
    // For the last part there is no comma: find gives npos, the length stays huge, and substr
    // stops at the end of the header.
    return Trim(header.substr(from, header.find(',', from) - from));
}

} // namespace

LogStoreService::LogStoreService(Sandbox& sandbox)
    : m_Http(sandbox.Http()),
      m_AccessKey(sandbox.Get<EntranceService>().StorageAccessKey),
      m_SecretKey(sandbox.Get<EntranceService>().StorageSecretKey),
      m_SessionToken(sandbox.Get<EntranceService>().StorageSessionToken)
{
    m_Http.Route("PUT", std::string(kPath) + "/*", [this](const Request& request) { return Put(request); });
}

std::map<std::string, Bytes> LogStoreService::Objects() const
{
    std::map<std::string, Bytes> copy;
    m_Http.Run([&] { copy = m_Objects; });
    return copy;
}

Response LogStoreService::Put(const Request& request)
{
    if (!IsSigned(request)) {
        return Response::Of(Json::Object({{"message", "the signature does not match"}}), 403);
    }
    // The prefix and its slash are cut off, so "/logstore/b/k" is stored under "b/k". A second
    // upload to the same path replaces the first.
    m_Objects[request.Path.substr(std::string_view(kPath).size() + 1)] = ToBytes(request.Body);
    return Response::Of(Json::Object());
}

bool LogStoreService::IsSigned(const Request& request) const
{
    const std::string authorization = request.Header("authorization");
    // The signature below covers only the hash header, so comparing that header with the body's
    // own hash is what ties the body to the signature.
    if (!authorization.starts_with(kAlgorithm) || request.Header("x-amz-security-token") != m_SessionToken ||
        request.Header("x-amz-content-sha256") != ToHex(Sha256(AsBytes(request.Body)))) {
        return false;
    }
    const std::string credential = Part(authorization, "Credential");
    const size_t slash = credential.find('/');
    if (slash == std::string::npos || credential.substr(0, slash) != m_AccessKey) {
        return false;
    }
    // From "AK/day/region/service/aws4_request" the access key is "AK" and the scope is all that
    // follows the first slash.
    const std::string scope = credential.substr(slash + 1);
    const std::string signedNames = Part(authorization, "SignedHeaders");
    std::string headerLines;
    for (const std::string& name : Split(signedNames, ';')) {
        headerLines += Format("{0}:{1}\n", name, request.Header(name));
    }
    // The encoding also escapes slashes, which the canonical path keeps as they are.
    const std::string path = Replace(UrlEncode(request.Path), "%2F", "/");
    // The empty line after the path is the query string, taken as empty. Each header line ends
    // with its own newline, so the one in the format makes the blank line that the standard wants
    // before the signed names.
    const std::string canonical =
        Format("PUT\n{0}\n\n{1}\n{2}\n{3}", path, headerLines, signedNames, request.Header("x-amz-content-sha256"));
    const std::string text =
        Format("{0}\n{1}\n{2}\n{3}", kAlgorithm, request.Header("x-amz-date"), scope, Sha256Hex(canonical));
    // Each scope part is hashed with the result of the part before, so their order decides the
    // key.
    Bytes key = ToBytes("AWS4" + m_SecretKey);
    for (const std::string& part : Split(scope, '/')) {
        key = HmacSha256(key, AsBytes(part));
    }
    return ToHex(HmacSha256(key, AsBytes(text))) == Part(authorization, "Signature");
}

} // namespace sandbox
