#pragma once

#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace engine {

struct TransferSettings
{
    std::string ExtraAuthorityFile;
    std::stop_token Abort;
};

/// One request on its way through libcurl. For one thread at a time.
class HttpTransfer
{
public:
    HttpTransfer(HttpRequest request, TransferSettings settings);
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    /// The handle to perform, or null if the request cannot be made and so has ended already.
    CURL* Begin();
    void End(CURLcode result);
    /// Throws what a callback of the request threw.
    HttpResponse TakeResponse();

private:
    template <class Value>
    void Set(CURLoption option, Value value);
    void SetAddress();
    void SetCallbacks();
    void SetMethodAndBody();
    void SetPlainBody(std::string_view contentType);
    void SetMultipartBody();
    void SetHeaders();

    template <class Step>
    bool Shield(Step step);
    void OnHeaderLine(std::string_view line);
    void OnBodyPiece(ByteSpan piece);
    void OnProgress(int64_t downloaded, int64_t downloadSize, int64_t uploaded, int64_t uploadSize);
    bool HasSentTheRequest(int64_t uploaded, int64_t uploadSize) const;

    bool IsAborted() const;
    /// The request's own limit of the whole exchange, or what is left until its deadline if that comes first.
    long ExchangeLimitMilliseconds() const;
    bool HasStalled() const;
    bool HasOutlasted() const;
    bool HasTimedOut() const { return HasStalled() || HasOutlasted(); }
    HttpState StateAfter(CURLcode result) const;

    HttpRequest m_Request;
    TransferSettings m_Settings;
    HttpResponse m_Response;
    std::exception_ptr m_CallbackError;

    bool m_BodyStarted = false;
    int64_t m_Downloaded = 0;
    int64_t m_Uploaded = 0;
    std::chrono::steady_clock::time_point m_LastMovement;
    std::optional<std::chrono::steady_clock::time_point> m_AnswerStart;

    std::array<char, CURL_ERROR_SIZE> m_ErrorText{};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> m_HeaderList{nullptr, curl_slist_free_all};
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> m_Parts{nullptr, curl_mime_free};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> m_Handle{nullptr, curl_easy_cleanup};
};

} // namespace engine
