/*
 * Sends one text to the translation service in three layers, each built on the one before. The raw
 * form builds the query and passes success, message and content straight to its callback. The
 * request form checks its input, calls the raw form and has TranslationAnswers turn the content
 * into a Response. The coroutine form calls the request form and looks once a frame whether its
 * callback has run, so the caller finds the outcome in the request itself.
 */
#include "sdk/translate/SDKTranslate.h"

#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/text/FormatError.h"
#include "engine/tasks/Wait.h"
#include "sdk/request/SDKCore.h"
#include "sdk/translate/TranslationAnswers.h"
#include "sdk/util/CommonUtil.h"

#include <exception>
#include <stdexcept>

namespace ZUB {
namespace {

void Report(const SDKTranslate::TranslateResponse& callback, const SDKTranslate::Response& response)
{
    if (callback) {
        callback(response);
    }
}

} // namespace

void SDKTranslate::Translate(const std::string& sourceText, const std::string& destinationLanguage,
                             const TranslateCallback& callback, const std::string& sourceLanguage,
                             const std::string& format)
{
    JsonObject parameters;
    parameters["q"] = sourceText;
    parameters["target"] = destinationLanguage;
    if (!sourceLanguage.empty()) {
        parameters["source"] = sourceLanguage;
    }
    if (!format.empty()) {
        parameters["format"] = format;
    }
    SDKCore::ZUBCharacterRequest(Names::ServerName::Translate, "/translate", SDKCore::Method::Get,
                                 std::move(parameters),
                                 [callback](bool success, const std::string& message, const std::string& content) {
                                     if (callback) {
                                         callback(success, message, content);
                                     }
                                 });
}

void SDKTranslate::Translate(const std::shared_ptr<Request>& request, const TranslateResponse& callback)
{
    Response response;
    // The three refusals reach the callback before this call returns, with success still at its
    // default of false, and nothing is sent.
    if (!request) {
        response.errorMessage = "request is empty";
        Report(callback, response);
        return;
    }
    if (request->sourceText.empty()) {
        response.errorMessage = "request sourceText is empty";
        Report(callback, response);
        return;
    }
    if (request->destinationLanguage.empty()) {
        response.errorMessage = "request destinationLanguage is empty";
        Report(callback, response);
        return;
    }
    response.soureceText = request->sourceText;
    response.sourceLanguage = request->sourceLanguage;
    // The lambda owns a copy of the response that already holds the source text and language; it
    // is mutable because ReadAll fills in that copy.
    Translate(
        request->sourceText, request->destinationLanguage,
        [response, callback](bool success, const std::string& message, const std::string& content) mutable {
            if (!success) {
                response.errorMessage = message;
                Report(callback, response);
                return;
            }
            try {
                TranslationAnswers::ReadAll(content, response);
            } catch (const std::exception&) {
                // The kind and the message; a C++ exception carries no stack to add.
                response.success = false;
                // Translations read before the throw stay in result, so success has to be looked
                // at before result is taken as complete.
                response.errorMessage = "translate json error -> " + DescribeException(std::current_exception());
            }
            Report(callback, response);
        },
        request->sourceLanguage, request->format);
}

Task<> SDKTranslate::Translate(std::shared_ptr<Request> request)
{
    if (request) {
        // A request that is used again must not show its earlier answer while the new one is
        // awaited.
        request->response.reset();
    }
    const auto answered = std::make_shared<bool>(false);
    // Capturing the request by value keeps it alive until the answer has been stored.
    Translate(request, [request, answered](const Response& response) {
        if (request) {
            request->response = response;
        }
        *answered = true;
    });
    // A refused request has already set the flag here; testing it after the wait still gives such
    // a call one frame's pause.
    do {
        co_await NextFrame();
    } while (!*answered);
}

} // namespace ZUB
