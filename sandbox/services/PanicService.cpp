/*
 * Takes picture uploads and robot messages over two HTTP routes and keeps them in memory for
 * callers to look at. The routes change the members directly, while the accessors copy them inside
 * HttpHost::Run, so a caller gets its own copy and no reference to data that a later request
 * changes.
 */
#include "sandbox/services/PanicService.h"

#include "base/crypto/SecureRandom.h"
#include "base/json/Json.h"
#include "sandbox/Sandbox.h"
#include "sandbox/http/HttpHost.h"

namespace sandbox {

PanicService::PanicService(Sandbox& sandbox) : RobotToken(NewGuidDigits()), m_Http(sandbox.Http())
{
    sandbox.HandOut(RobotToken);
    m_Http.Post(kUploadPath, [this](const Request& request) { return Upload(request); });
    m_Http.Post(kRobotPath, [this](const Request& request) { return Robot(request); });
}

std::vector<std::string> PanicService::Pictures() const
{
    std::vector<std::string> copy;
    m_Http.Run([&] { copy = m_Pictures; });
    return copy;
}

std::string PanicService::Picture(const std::string& name) const
{
    std::string bytes;
    m_Http.Run([&] {
        if (const auto found = m_PictureBytes.find(name); found != m_PictureBytes.end()) {
            bytes = found->second;
        }
    });
    return bytes;
}

std::vector<std::string> PanicService::Messages() const
{
    std::vector<std::string> copy;
    m_Http.Run([&] { copy = m_Messages; });
    return copy;
}

Response PanicService::Upload(const Request& request)
{
    // The upload needs both a file name and content, so an empty file is refused with a 400 like a
    // missing one.
    const std::string fileName = request.FileNames.GetOr("file");
    if (fileName.empty() || request.Form.GetOr("file").empty()) {
        return Response::Of(Json::Object({{"message", "a picture is needed in the field \"file\""}}), 400);
    }
    m_Pictures.push_back(fileName);
    // A second upload under the same name replaces the bytes, but the name then stands twice in
    // m_Pictures.
    m_PictureBytes[fileName] = request.Form.GetOr("file");
    return Response::Of(Json::Object());
}

Response PanicService::Robot(const Request& request)
{
    if (request.Query.GetOr("access_token") != RobotToken) {
        return Response::Of(Json::Object({{"errcode", 300005}, {"errmsg", "token is not exist"}}), 403);
    }
    const std::optional<Json> body = Json::TryParse(request.Body);
    // A body that is no JSON and one without text.content both end as an empty text, which gets
    // the 400 below.
    const std::string text = body ? (*body)["text"]["content"].StringOr("") : "";
    if (text.empty()) {
        return Response::Of(Json::Object({{"errcode", 300001}, {"errmsg", "no text"}}), 400);
    }
    m_Messages.push_back(text);
    return Response::Of(Json::Object({{"errcode", 0}, {"errmsg", "ok"}}));
}

} // namespace sandbox
