#pragma once

#include "base/containers/OrderedMap.h"
#include "base/object/Callback.h"
#include "engine/tasks/Task.h"
#include "sdk/Fwd.h"

#include <memory>
#include <optional>
#include <string>

namespace ZUB {

/// Translates a text into one language per call and reads every translation of the answer. Main thread.
class SDKTranslate
{
public:
    /// One translation of the answer.
    struct TranslationResponseItem
    {
        std::string translatedText;
        std::string destinationLanguage;
        std::string translateChannel;
        std::string sourceLanguage;
    };

    struct Response
    {
        bool success = false;
        std::string errorMessage;
        std::string sourceLanguage;
        std::string soureceText;
        /// By destination language.
        OrderedMap<std::string, TranslationResponseItem> result;
    };

    struct Request
    {
        std::string sourceText;
        std::string destinationLanguage;
        std::string sourceLanguage;
        std::string format;
        /// Set by the frame-stepped form once the answer is there.
        std::optional<Response> response;
    };

    /// Success, message and the answer's text.
    using TranslateCallback = Action<bool, const std::string&, const std::string&>;
    using TranslateResponse = Action<const Response&>;

    /// Hands the raw answer over.
    static void Translate(const std::string& sourceText, const std::string& destinationLanguage,
                          const TranslateCallback& callback, const std::string& sourceLanguage = "",
                          const std::string& format = "");
    /// Reads the answer; a missing request is refused.
    static void Translate(const std::shared_ptr<Request>& request, const TranslateResponse& callback);
    /// Ends on a frame after the request's response has been stored, never on the first.
    static Task<> Translate(std::shared_ptr<Request> request);
};

} // namespace ZUB
