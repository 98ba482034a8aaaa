/*
 * Turns one panic message of the server into a dialog, a picture of the screen and a chat message.
 * The message handler starts the whole chain and does not wait for it. The chain's order matters:
 * the dialog has to be drawn before the picture is taken, and the upload has to yield a link
 * before there is anything to post. An unreadable screen, an empty upload address or a refused
 * upload each end the chain at that step, with the dialog already shown.
 */
#include "script/panic/ServerPanicSystem.h"

#include "base/bytes/Encoding.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "base/time/Clock.h"
#include "base/time/DateTime.h"
#include "core/frame/ThreadMgr.h"
#include "core/log/D.h"
#include "core/settings/ClientSettings.h"
#include "engine/http/Http.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/Wait.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"
#include "script/common/TextureUtil.h"
#include "script/dialog/UICommonPopWnd.h"

#include <memory>
#include <stdexcept>

namespace Q7::ScriptCore {
namespace {

// Stands in the request's header as it is, and in the body with two dashes before it. Both places
// have to use the same text, and it must not occur within the picture's bytes, or the receiver
// would split the body there.
constexpr const char* kBoundary = "WebKitFormBoundary7MA4YWxkTrZu0gW";
constexpr int kMaxWidth = 960;
constexpr int kMaxHeight = 540;

Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Builds a form with a single part: the part's headers, an empty line, the raw bytes of the
// picture, then the closing delimiter, which is told from an opening one by its two trailing
// dashes. The line break before that delimiter belongs to the delimiter and not to the picture.
Bytes MultipartBody(const std::string& fileName, const Bytes& png)
{
    Bytes body = ToBytes(Format("--{0}\r\nContent-Disposition: form-data; name=\"file\"; filename=\"{1}\"\r\n"
                                "Content-Type: image/png\r\n\r\n",
                                kBoundary, fileName));
    body.insert(body.end(), png.begin(), png.end());
    const Bytes end = ToBytes(Format("\r\n--{0}--\r\n", kBoundary));
    body.insert(body.end(), end.begin(), end.end());
    return body;
}

} // namespace

void ServerPanicSystem::Init()
{
    MessageMgr::RegisterMsg(this, &ServerPanicSystem::OnServerPanic);
}

void ServerPanicSystem::DeInit()
{
    MessageMgr::UnregisterMsg(this);
}

void ServerPanicSystem::OnServerPanic(const cspb::ServerPanicNtf& ntf)
{
    // The task is dropped on purpose, so the handler does not wait for the report. Report takes
    // both strings by value, so they stay valid in its own frame once the message is gone.
    static_cast<void>(Report(ntf.errorMsg, ntf.ddToken));
}

Task<> ServerPanicSystem::Report(std::string message, std::string token)
{
    co_await PopWnd(message);

    // Shared with the callback below, which holds its own references and so can write to both even
    // if this coroutine's frame is gone by then.
    const auto picture = std::make_shared<Bytes>();
    const auto taken = std::make_shared<bool>(false);
    ThreadMgr::RunInMainThread([picture, taken] {
        *picture = ScreenShot();
        *taken = true;
    });
    // The callback fills the picture before it sets the flag, so the bytes are complete when this
    // wait ends.
    co_await WaitUntil([taken] { return *taken; });
    // A screen that could not be read ends the report here: an empty file would be posted as its picture.
    if (picture->empty()) {
        throw std::runtime_error("The screen could not be read for the server panic's picture; nothing is posted.");
    }

    // Checked only after the picture is taken, so an empty address still costs a screenshot but
    // sends nothing.
    if (ClientSettings::Current().Services.PanicUploadUrl.empty()) {
        co_return;
    }
    const std::string link = co_await UpLoadPictureToUrl(*picture);
    if (!link.empty()) {
        static_cast<void>(SendPictureToDingDing(token, link, message));
    }
}

Task<> ServerPanicSystem::PopWnd(std::string message)
{
    const Ptr<UICommonPopWnd> dialog = UICommonPopWnd::ShowDialog("服务器恐慌", message, "确定", false);
    // Waits until the dialog is really rendered, since the picture is meant to show it. If no
    // dialog could be made, the wait ends at once and the report goes on without it.
    co_await WaitUntil([dialog] { return !dialog || dialog->IsRenderShown(); });
}

Bytes ServerPanicSystem::ScreenShot()
{
    Ptr<Texture2D> screen = TextureUtil::ScreenShot();
    if (!screen) {
        return {};
    }
    // One side over its limit is enough: a screen of 1000 by 500 is scaled although its height
    // fits, while one of 800 by 500 is encoded as it is.
    if (screen->Width() > kMaxWidth || screen->Height() > kMaxHeight) {
        screen = TextureUtil::ScaleTexture(*screen, kMaxWidth, kMaxHeight);
    }
    const std::vector<std::uint8_t> png = screen->EncodePng();
    return Bytes(png.begin(), png.end());
}

Task<std::string> ServerPanicSystem::UpLoadPictureToUrl(Bytes png)
{
    const std::string url = ClientSettings::Current().Services.PanicUploadUrl;
    // The name is the UTC time to the second, so two reports within the same second get the same
    // name.
    const std::string fileName = Clock::UtcNow().ToString("yyyy-MM-dd-HH_mm_ss") + ".png";
    HttpRequest request{.Url = url, .Method = HttpMethod::Post};
    request.Headers.Set("Content-Type", Format("multipart/form-data; boundary={0}", kBoundary));
    request.Body = MultipartBody(fileName, png);
    const HttpResponse response = co_await Http::SendAsync(std::move(request));
    if (!response.IsSuccess()) {
        D::I().Log("图片上传失败{0}", std::string(response.Body.begin(), response.Body.end()));
        co_return std::string();
    }
    // The link is put together here and not read from the answer, so it relies on the server
    // keeping the file under the name it was sent with. Nothing is put between the two parts: the
    // configured address has to bring its own closing separator.
    const std::string link = url + fileName;
    D::I().Log("图片上传成功{0}", link);
    co_return link;
}

// Posts the message and the link as a plain text message in JSON. The configured address is a
// format pattern, and the encoded token fills its placeholder.
Task<> ServerPanicSystem::SendPictureToDingDing(std::string token, std::string link, std::string message)
{
    // The token is a query value: encoded, it cannot change the address it is sent to.
    const std::string url = Format(ClientSettings::Current().Services.PanicWebhookUrl, UrlEncode(token));
    Json text = Json::Object();
    text.Set("content", "描述:" + message + "\n截图:" + link);
    Json body = Json::Object();
    body.Set("msgtype", "text");
    body.Set("text", text);
    HttpRequest request{.Url = url, .Method = HttpMethod::Post, .Body = ToBytes(body.Dump())};
    request.Headers.Set("content-type", "application/json; charset=utf-8");
    const HttpResponse response = co_await Http::SendAsync(std::move(request));
    // A failure is only logged: nothing is sent again, and the answer's body is logged below in
    // either case.
    if (!response.IsSuccess()) {
        D::I().Log("发送图片失败{0}", response.Error);
    }
    D::I().Log("{0}", std::string(response.Body.begin(), response.Body.end()));
}

} // namespace Q7::ScriptCore
