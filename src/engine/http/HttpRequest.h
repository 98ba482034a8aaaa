#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "base/time/TimeSpan.h"
#include "engine/http/HttpHeaders.h"
#include "engine/tasks/Cancellation.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse;

/// A moment on the machine's clock, the clock of every time-out of a request.
using HttpDeadline = std::chrono::steady_clock::time_point;

/// `span` from now; and whether that moment has come.
HttpDeadline HttpDeadlineIn(TimeSpan span);
bool HasPassed(HttpDeadline deadline);

enum class HttpMethod
{
    Get,
    Head,
    Post,
    Put,
    Delete,
    Patch,
    Merge,
    Options,
};
ENUM_NAMES(HttpMethod, Get, Head, Post, Put, Delete, Patch, Merge, Options)

/// One entry of a form: a text, or a file from memory or from the disk.
struct HttpFormField
{
    std::string Name;
    std::string Value;
    std::string FileName;
    std::string ContentType;
    /// If set, the content is streamed from this file in place of Value.
    std::string SourcePath;

    bool IsFile() const { return !FileName.empty() || !SourcePath.empty(); }
};

/// What to send, as a plain value. See Http for the threads on which its callbacks run.
struct HttpRequest
{
    /// An http or https address.
    std::string Url;
    HttpMethod Method = HttpMethod::Get;
    HttpHeaders Headers;

    /// The body is Body unless that is empty, and else the form. Any method but Head may have one.
    Bytes Body;
    std::vector<HttpFormField> Form;
    /// Sends the form as multipart data even if it holds no file.
    bool Multipart = false;

    /// Time-outs run on the machine's own clock. Zero switches Timeout, StallTimeout or AnswerTimeout off.
    TimeSpan ConnectTimeout = TimeSpan::FromSeconds(20);
    /// For the whole exchange. A request that names none gets the client's default.
    TimeSpan Timeout = DefaultTimeout();
    /// For a stretch in which nothing moves: the better limit for large files.
    TimeSpan StallTimeout;
    /// For the answer, from the moment the request has gone out whole to the end of the answer's body, however its
    /// bytes trickle in, those of its status line and headers too: the limit of a peer that drips. What comes before,
    /// such as a large upload, does not count; after a body whose size is not known beforehand it runs from the
    /// status line.
    TimeSpan AnswerTimeout;
    /// When the request ends at the latest, whatever its other limits and wherever it is, as a time-out: a bound that
    /// several requests can share, such as the attempts of one step. None unless set.
    std::optional<HttpDeadline> Deadline;
    /// Cancelling it ends the request as aborted.
    CancellationToken Cancellation;

    /// Bytes done and bytes in all; the latter is 0 while unknown.
    Action<int64_t, int64_t> OnUploadProgress;
    Action<int64_t, int64_t> OnDownloadProgress;
    /// Tells status and headers before the first piece of the body.
    Action<const HttpResponse&> OnBodyStart;
    /// Takes the body of a successful status piece by piece; it is then not collected in the response.
    Action<ByteSpan> OnData;

    /// The whole exchange's limit of a request that sets none itself: 60 seconds, unless changed. A test shortens it,
    /// so that a server that never answers ends a wait soon. Any thread; it holds for requests made afterwards.
    static TimeSpan DefaultTimeout();
    static void SetDefaultTimeout(TimeSpan timeout);

    void AddField(std::string name, std::string value) { Form.push_back({std::move(name), std::move(value)}); }

    void AddFile(std::string name, ByteSpan content, std::string fileName, std::string contentType = "")
    {
        Form.push_back({std::move(name), ToText(content), std::move(fileName), std::move(contentType)});
    }
};

} // namespace engine
