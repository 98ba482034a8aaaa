#include "engine/http/HttpTransfer.h"

#include "base/bytes/Encoding.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "engine/platform/Environment.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

constexpr long kMostRedirects = 10;

void Require(bool condition, std::string_view fault)
{
    if (!condition) {
        throw std::invalid_argument(std::string(fault));
    }
}

/// A line break would let a value from outside add headers of its own.
bool IsOneLine(std::string_view text)
{
    return std::ranges::none_of(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

Bytes UrlEncoded(const std::vector<HttpFormField>& form)
{
    std::vector<std::string> pairs;
    for (const HttpFormField& field : form) {
        pairs.push_back(UrlEncode(field.Name) + '=' + UrlEncode(field.Value));
    }
    return ToBytes(Join("&", pairs));
}

const char* OrNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

} // namespace

HttpTransfer::HttpTransfer(HttpRequest request, TransferSettings settings)
    : m_Request(std::move(request)), m_Settings(std::move(settings))
{
    [[maybe_unused]] static const CURLcode libraryStarted = curl_global_init(CURL_GLOBAL_DEFAULT);
}

CURL* HttpTransfer::Begin()
{
    if (IsAborted()) {
        return nullptr;
    }
    try {
        m_Handle.reset(curl_easy_init());
        SetAddress();
        SetCallbacks();
        SetMethodAndBody();
        SetHeaders();
    } catch (const std::invalid_argument& fault) {
        m_Response.Error = fault.what();
        return nullptr;
    }
    m_LastMovement = std::chrono::steady_clock::now();
    return m_Handle.get();
}

void HttpTransfer::End(CURLcode result)
{
    m_Response.State = StateAfter(result);
    if (result == CURLE_ABORTED_BY_CALLBACK && HasStalled()) {
        m_Response.Error = "The server has fallen silent.";
    } else if (result == CURLE_ABORTED_BY_CALLBACK && HasOutlasted()) {
        m_Response.Error = "The answer took too long.";
    } else if (result != CURLE_OK) {
        m_Response.Error = m_ErrorText.front() ? m_ErrorText.data() : curl_easy_strerror(result);
    }
    m_Handle.reset();
}

HttpResponse HttpTransfer::TakeResponse()
{
    if (m_CallbackError) {
        std::rethrow_exception(m_CallbackError);
    }
    // Decided last, so that an answer which was already waiting for the main thread does not outrun a cancellation.
    if (IsAborted()) {
        m_Response.State = HttpState::Aborted;
        m_Response.Error = "The request was aborted.";
    }
    return std::move(m_Response);
}

template <class Value>
void HttpTransfer::Set(CURLoption option, Value value)
{
    const CURLcode result = curl_easy_setopt(m_Handle.get(), option, value);
    Require(result == CURLE_OK, curl_easy_strerror(result));
}

void HttpTransfer::SetAddress()
{
    const std::string& url = m_Request.Url;
    Require(IsOneLine(url) && (StartsWithIgnoreCase(url, "http://") || StartsWithIgnoreCase(url, "https://")),
            "The address is not an http or https URL.");
    Set(CURLOPT_URL, Replace(url, " ", "%20").c_str());
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_FOLLOWLOCATION, 1L);
    // A request that checks its server's certificate takes its answer from no server that shows none: a redirect
    // from https to plain http would hand the answer to whoever sits on the line.
    Set(CURLOPT_REDIR_PROTOCOLS_STR, StartsWithIgnoreCase(url, "https://") ? "https" : "http,https");
    Set(CURLOPT_MAXREDIRS, kMostRedirects);
    Set(CURLOPT_NOPROXY, ("localhost,127.0.0.1,::1," + EnvironmentVariable("no_proxy")).c_str());
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_CONNECTTIMEOUT_MS, long{m_Request.ConnectTimeout.WholeMilliseconds()});
    Set(CURLOPT_TIMEOUT_MS, ExchangeLimitMilliseconds());
    if (!m_Settings.ExtraAuthorityFile.empty()) {
        // This takes the place of the system's bundle, whose authorities are also found in its folder.
        Set(CURLOPT_CAINFO, m_Settings.ExtraAuthorityFile.c_str());
        Set(CURLOPT_CAPATH, "/etc/ssl/certs");
    }
}

/// Keeps exceptions from passing through the library; false ends the transfer.
template <class Step>
bool HttpTransfer::Shield(Step step)
{
    try {
        step();
    } catch (...) {
        m_CallbackError = std::current_exception();
    }
    return !m_CallbackError && !IsAborted();
}

void HttpTransfer::SetCallbacks()
{
    const curl_write_callback header = [](char* data, size_t, size_t size, void* context) -> size_t {
        auto& self = *static_cast<HttpTransfer*>(context);
        return self.Shield([&] { self.OnHeaderLine({data, size}); }) ? size : 0;
    };
    const curl_write_callback body = [](char* data, size_t, size_t size, void* context) -> size_t {
        auto& self = *static_cast<HttpTransfer*>(context);
        return self.Shield([&] { self.OnBodyPiece(AsBytes({data, size})); }) ? size : 0;
    };
    const curl_xferinfo_callback progress = [](void* context, curl_off_t downloadSize, curl_off_t downloaded,
                                               curl_off_t uploadSize, curl_off_t uploaded) {
        auto& self = *static_cast<HttpTransfer*>(context);
        const bool wanted = self.Shield([&] { self.OnProgress(downloaded, downloadSize, uploaded, uploadSize); });
        return wanted && !self.HasTimedOut() ? 0 : 1;
    };
    Set(CURLOPT_HEADERFUNCTION, header);
    Set(CURLOPT_WRITEFUNCTION, body);
    Set(CURLOPT_XFERINFOFUNCTION, progress);
    for (const CURLoption context : {CURLOPT_HEADERDATA, CURLOPT_WRITEDATA, CURLOPT_XFERINFODATA}) {
        Set(context, this);
    }
    Set(CURLOPT_NOPROGRESS, 0L);
    Set(CURLOPT_ERRORBUFFER, m_ErrorText.data());
}

void HttpTransfer::SetMethodAndBody()
{
    const HttpMethod method = m_Request.Method;
    Require(IsDefined(method), "The method is not one of HTTP.");
    if (method == HttpMethod::Head) {
        Set(CURLOPT_NOBODY, 1L);
        return;
    }
    // A body makes the library post, and only a post of its own turns into a get where a redirect asks for that.
    if (method != HttpMethod::Post) {
        Set(CURLOPT_CUSTOMREQUEST, ToUpper(EnumName(method)).c_str());
    }
    if (!m_Request.Body.empty()) {
        SetPlainBody("application/octet-stream");
    } else if (m_Request.Multipart || std::ranges::any_of(m_Request.Form, &HttpFormField::IsFile)) {
        SetMultipartBody();
    } else if (!m_Request.Form.empty() || method == HttpMethod::Post || method == HttpMethod::Put ||
               method == HttpMethod::Patch) {
        m_Request.Body = UrlEncoded(m_Request.Form);
        SetPlainBody("application/x-www-form-urlencoded");
    }
}

void HttpTransfer::SetPlainBody(std::string_view contentType)
{
    if (!m_Request.Headers.Has("Content-Type")) {
        m_Request.Headers.Add("Content-Type", contentType);
    }
    Set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{std::ssize(m_Request.Body)});
    Set(CURLOPT_POSTFIELDS, m_Request.Body.empty() ? "" : AsText(m_Request.Body).data());
}

void HttpTransfer::SetMultipartBody()
{
    m_Parts.reset(curl_mime_init(m_Handle.get()));
    for (const HttpFormField& field : m_Request.Form) {
        Require(IsOneLine(field.ContentType), "A content type holds a line break.");
        curl_mimepart* part = curl_mime_addpart(m_Parts.get());
        const CURLcode result = field.SourcePath.empty() ? curl_mime_data(part, field.Value.data(), field.Value.size())
                                                         : curl_mime_filedata(part, field.SourcePath.c_str());
        Require(result == CURLE_OK, Format("The content of the form field '{0}' cannot be read.", field.Name));
        curl_mime_name(part, field.Name.c_str());
        curl_mime_type(part, OrNull(field.ContentType));
        if (!field.FileName.empty()) {
            curl_mime_filename(part, field.FileName.c_str());
        }
    }
    Set(CURLOPT_MIMEPOST, m_Parts.get());
}

void HttpTransfer::SetHeaders()
{
    // This keeps the library from asking for leave before it sends a large body.
    m_HeaderList.reset(curl_slist_append(nullptr, "Expect:"));
    for (const auto& [name, value] : m_Request.Headers) {
        Require(!name.empty() && !Contains(name, ":") && IsOneLine(name + value), "A header is malformed.");
        // "Name;" is the library's way to write an empty value.
        curl_slist_append(m_HeaderList.get(), (value.empty() ? name + ';' : Concat(name, ": ", value)).c_str());
    }
    Set(CURLOPT_HTTPHEADER, m_HeaderList.get());
}

void HttpTransfer::OnHeaderLine(std::string_view line)
{
    m_LastMovement = std::chrono::steady_clock::now();
    if (line.starts_with("HTTP/")) {
        // The answer's limit runs from the first answer on, redirects included, if not already from the request's end.
        if (!m_AnswerStart) {
            m_AnswerStart = m_LastMovement;
        }
        // After a redirect only the last answer counts.
        const std::string status = Trim(line.substr(std::min(line.find(' '), line.size())));
        m_Response = {};
        m_Response.StatusCode = ParseOr(status.substr(0, 3), 0);
        m_Response.StatusMessage = Trim(status.substr(std::min<size_t>(3, status.size())));
    } else if (const size_t colon = line.find(':'); colon != line.npos) {
        m_Response.Headers.Add(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        m_Response.ContentLength = ParseOr<int64_t>(m_Response.Headers.Get("Content-Length"), -1);
    }
}

void HttpTransfer::OnBodyPiece(ByteSpan piece)
{
    if (!std::exchange(m_BodyStarted, true)) {
        m_Request.OnBodyStart(m_Response);
    }
    if (m_Request.OnData && m_Response.HasSuccessStatus()) {
        m_Request.OnData(piece);
    } else {
        m_Response.Body.insert(m_Response.Body.end(), piece.begin(), piece.end());
    }
}

void HttpTransfer::OnProgress(int64_t downloaded, int64_t downloadSize, int64_t uploaded, int64_t uploadSize)
{
    if (std::exchange(m_Uploaded, uploaded) < uploaded) {
        m_Request.OnUploadProgress(uploaded, uploadSize);
        m_LastMovement = std::chrono::steady_clock::now();
    }
    if (std::exchange(m_Downloaded, downloaded) < downloaded) {
        m_Request.OnDownloadProgress(downloaded, downloadSize);
        m_LastMovement = std::chrono::steady_clock::now();
    }
    if (!m_AnswerStart && HasSentTheRequest(uploaded, uploadSize)) {
        m_AnswerStart = std::chrono::steady_clock::now();
    }
}

bool HttpTransfer::HasSentTheRequest(int64_t uploaded, int64_t uploadSize) const
{
    long sentBytes = 0;
    curl_easy_getinfo(m_Handle.get(), CURLINFO_REQUEST_SIZE, &sentBytes);
    if (sentBytes <= 0) {
        return false;
    }
    // A body of a size that the library does not know ends unseen: its answer's limit starts with the status line.
    const bool hasBody = !m_Request.Body.empty() || !m_Request.Form.empty();
    return hasBody ? uploadSize > 0 && uploaded >= uploadSize : true;
}

long HttpTransfer::ExchangeLimitMilliseconds() const
{
    const int64_t own = m_Request.Timeout.WholeMilliseconds();
    if (!m_Request.Deadline) {
        return long{own};
    }
    // A deadline that has passed still leaves a moment, since zero would switch the limit off. The time left is
    // rounded up and given a millisecond more, so that the exchange never ends before the deadline that its caller
    // then finds not yet passed: the library counts its limit in whole milliseconds and ends a transfer up to one of
    // them before it, which a busy machine met in some runs of a hundred.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*m_Request.Deadline - std::chrono::steady_clock::now());
    const int64_t untilDeadline = std::max<int64_t>(left.count() + 1, 1);
    return long{own > 0 ? std::min(own, untilDeadline) : untilDeadline};
}

bool HttpTransfer::IsAborted() const
{
    return m_Request.Cancellation.IsCancelled() || m_Settings.Abort.stop_requested();
}

bool HttpTransfer::HasStalled() const
{
    return m_Request.StallTimeout > TimeSpan() &&
           std::chrono::steady_clock::now() - m_LastMovement > m_Request.StallTimeout.ToDuration();
}

bool HttpTransfer::HasOutlasted() const
{
    return m_Request.AnswerTimeout > TimeSpan() && m_AnswerStart &&
           std::chrono::steady_clock::now() - *m_AnswerStart > m_Request.AnswerTimeout.ToDuration();
}

HttpState HttpTransfer::StateAfter(CURLcode result) const
{
    if (result == CURLE_OPERATION_TIMEDOUT || (result == CURLE_ABORTED_BY_CALLBACK && HasTimedOut())) {
        long sentBytes = 0;
        curl_easy_getinfo(m_Handle.get(), CURLINFO_REQUEST_SIZE, &sentBytes);
        return sentBytes > 0 ? HttpState::TimedOut : HttpState::ConnectionTimedOut;
    }
    return result == CURLE_OK ? HttpState::Finished : HttpState::Error;
}

} // namespace engine
