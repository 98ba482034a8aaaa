/*
 * Routes share, request and friend calls to the proxy registered for a platform, and implements
 * the Facebook and WhatsApp proxies with the share tracking they have in common. The operations
 * that take a platform pass through ProxyFor, which answers by itself without an instance or in
 * the editor and otherwise looks the proxy up. Bootstrap and the proxies' BootstrapInit therefore
 * have to come before any call that should reach a service. A link share brings back no result of
 * its own: the proxy marks itself as sharing and answers OK when the app regains focus, unless a
 * countdown has cleared the mark first.
 */
#include "online/share/SDKShare.h"

#include "core/log/D.h"
#include "core/sdkhost/SDKMgr.h"
#include "engine/platform/Product.h"
#include "online/outside/AndroidShareSdk.h"
#include "online/outside/FacebookSdk.h"

namespace QEL {
namespace {

Ptr<SDKShare>& Instance()
{
    // Null until Bootstrap has registered the SDK; ProxyFor and CheckInst go by that.
    static Ptr<SDKShare> instance;
    return instance;
}

bool InEditor()
{
    return IsEditor(Product::kPlatform);
}

/// The proxy for the platform, after the checks that every operation makes; null when the call ends there.
Share::Proxy* ProxyFor(std::string_view operation, SDKShare::Platform platform, const SDKShare::ShareCallBack& cb)
{
    D::I().Log("SDKShare {0} with platform: {1}", operation, platform);
    // Tested before the editor, so the editor's OK needs a successful Bootstrap too.
    if (!Instance()) {
        D::Error("SDKShare Not Support!");
        SDKShare::Error(cb, "SDKShare Not Support!");
        return nullptr;
    }
    if (InEditor()) {
        // Answers with an empty JSON object, so that a flow waiting for cb can go on in the
        // editor, where no proxy is asked.
        SDKShare::Ok(cb, "{}");
        return nullptr;
    }
    // Null when the platform has no proxy. In that case cb is not called, unlike at the two exits
    // above.
    return Share::Proxy::P(platform);
}

} // namespace

void SDKShare::Bootstrap()
{
    if (Instance()) {
        // A repeated call keeps the one instance and only has the manager keep it registered.
        SDKMgr::KeepRegistered(Instance());
        return;
    }
    auto instance = New<SDKShare>();
    instance->Order = 8;
    instance->IdentifyID = "SDKShare";
    if (!SDKMgr::RegisterSDK(instance)) {
        D::I().Warning("SDKShare Bootstrap Faild!");
        return;
    }
    // Stored only after the registration has succeeded, so a failed Bootstrap leaves CheckInst
    // false and a later call tries again with a new object.
    Instance() = instance;
}

bool SDKShare::CheckInst()
{
    return static_cast<bool>(Instance());
}

void SDKShare::Init(Platform platform, const ShareCallBack& cb, const std::string& arg1, const std::string& arg2,
                    bool debugMode)
{
    // Null means that the call has ended in ProxyFor and nothing is left to do. The operations
    // below follow the same pattern.
    if (Share::Proxy* proxy = ProxyFor("Init", platform, cb)) {
        proxy->Init(cb, arg1, arg2, debugMode);
    }
}

void SDKShare::ShareText(Platform platform, const std::string& title, const std::string& description, bool flag,
                         const ShareCallBack& cb, const std::string& contentUrl, const std::string& imageWebUrl,
                         const std::string& userId)
{
    if (Share::Proxy* proxy = ProxyFor("ShareText", platform, cb)) {
        proxy->ShareText(title, description, flag, cb, contentUrl, imageWebUrl, userId);
    }
}

void SDKShare::ShareLinkUrl(Platform platform, const std::string& title, const std::string& description,
                            const std::string& url, bool flag, const ShareCallBack& cb, const std::string& imageWebUrl,
                            const std::string& userId)
{
    if (Share::Proxy* proxy = ProxyFor("ShareLinkUrl", platform, cb)) {
        proxy->ShareLinkUrl(title, description, url, flag, cb, imageWebUrl, userId);
    }
}

void SDKShare::ShareImage(Platform platform, const std::string& imagePath, bool flag, const ShareCallBack& cb,
                          const std::string& message, const std::string& userId)
{
    if (Share::Proxy* proxy = ProxyFor("ShareImage", platform, cb)) {
        proxy->ShareImage(imagePath, flag, cb, message, userId);
    }
}

void SDKShare::Request(Platform platform, const std::string& message, const ShareCallBack& cb, const std::string& title,
                       int actionType, const std::string& objectId, const std::string& listTo,
                       const std::string& listFilters, const std::string& listExcludeIds, int maxRecipients,
                       const std::string& data)
{
    if (Share::Proxy* proxy = ProxyFor("Request", platform, cb)) {
        proxy->Request(message, cb, title, actionType, objectId, listTo, listFilters, listExcludeIds, maxRecipients,
                       data);
    }
}

void SDKShare::DoAPI(Platform platform, const std::string& query, int methodType, const ShareCallBack& cb,
                     const std::string& jsonData)
{
    if (Share::Proxy* proxy = ProxyFor("DoAPI", platform, cb)) {
        proxy->DoAPI(query, methodType, cb, jsonData);
    }
}

void SDKShare::Invite(Platform platform, const std::string& appUrl, const std::string& imageUrl,
                      const ShareCallBack& cb)
{
    if (Share::Proxy* proxy = ProxyFor("Invite", platform, cb)) {
        proxy->Invite(appUrl, imageUrl, cb);
    }
}

void SDKShare::GetFriendsList(Platform platform, const ShareCallBack& cb)
{
    if (Share::Proxy* proxy = ProxyFor("GetFriendsList", platform, cb)) {
        proxy->GetFriendsList(cb);
    }
}

void SDKShare::SDKAppFocusChange(bool isFocus)
{
    // Takes no platform and does not ask for an instance, unlike the operations above.
    if (!InEditor()) {
        Share::Proxy::SDKAppFocusChange(isFocus);
    }
}

// The part common to link shares: it records the share and its callback and opens nothing itself.
// The overrides call it before they hand the link to the other app.
void Share::Proxy::ShareLinkUrl(const std::string& /*title*/, const std::string& /*description*/,
                                const std::string& /*url*/, bool /*flag*/, const ShareCallBack& cb,
                                const std::string& /*imageWebUrl*/, const std::string& /*userId*/)
{
    m_IsSharing = true;
    m_ShareCallback = cb;
    // A countdown may be left from an earlier share, as after WhatsApp was found missing. If it
    // ran on, its end would clear the mark of this new share too early.
    m_Timer.Destroy();
    // When the time is up only the mark falls: the callback is not called, and a later return of
    // focus is ignored.
    m_Timer = TimerManager::CountDown(ShareTimeoutSeconds, {this, [this] { m_IsSharing = false; }});
}

void Share::Proxy::OnAppFocusChange(bool isFocus)
{
    // Opening the other app takes the focus away, which is passed over here; the gain that follows
    // is the answer. A gain with no share under way means nothing.
    if (!isFocus || !m_IsSharing) {
        return;
    }
    // Mark and countdown go before the answer, so a further focus event does not answer the same
    // share again.
    m_IsSharing = false;
    m_Timer.Destroy();
    // OK means that the user came back to the app, not that the link was posted; the proxy does
    // not learn which.
    m_ShareCallback(SDKShare::ResultCode::OK, "");
}

void FacebookShare::BootstrapInit()
{
    // Register throws for a platform that has a proxy already, so the check lets this be called
    // repeatedly.
    if (FacebookSdk::Installed() && !P(SDKShare::Platform::Facebook)) {
        Register(New<FacebookShare>());
    }
}

void FacebookShare::Init(const ShareCallBack& cb, const std::string& /*arg1*/, const std::string& /*arg2*/,
                         bool /*debugMode*/)
{
    // Relies on BootstrapInit, which registers this proxy only when the SDK is installed.
    FacebookSdk& sdk = *FacebookSdk::Installed();
    if (sdk.IsInitialized()) {
        SDKShare::Ok(cb, "");
        return;
    }
    // The callback is captured by copy, because the SDK may finish after this call has returned
    // and the caller's object is gone.
    sdk.Init({this, [cb] {
                  D::I().Log("FB Init complete");
                  if (const std::shared_ptr<FacebookSdk>& ready = FacebookSdk::Installed()) {
                      D::I().Log(ready->AppId());
                      D::I().Log(ready->GraphApiVersion());
                  }
                  SDKShare::Ok(cb, "");
              }});
}

void FacebookShare::ShareLinkUrl(const std::string& title, const std::string& description, const std::string& url,
                                 bool flag, const ShareCallBack& cb, const std::string& imageWebUrl,
                                 const std::string& userId)
{
    // A share during another one is dropped and its cb is not called. Returning before the base
    // call keeps the first share's callback and countdown in place.
    if (m_IsSharing) {
        return;
    }
    Proxy::ShareLinkUrl(title, description, url, flag, cb, imageWebUrl, userId);
    FacebookSdk::Installed()->ShareLink(url, title, description);
}

void WhatsAppShare::BootstrapInit()
{
    // Registered without the phone's share service too: its start-up answers at once, and a share then reports the
    // app as missing, where no proxy left the start-up's share init unanswered.
    if (!P(SDKShare::Platform::WhatsApp)) {
        Register(New<WhatsAppShare>());
    }
}

void WhatsAppShare::Init(const ShareCallBack& cb, const std::string& /*arg1*/, const std::string& /*arg2*/,
                         bool /*debugMode*/)
{
    SDKShare::Ok(cb, "");
}

void WhatsAppShare::ShareLinkUrl(const std::string& title, const std::string& description, const std::string& url,
                                 bool flag, const ShareCallBack& cb, const std::string& imageWebUrl,
                                 const std::string& userId)
{
    if (m_IsSharing) {
        return;
    }
    Proxy::ShareLinkUrl(title, description, url, flag, cb, imageWebUrl, userId);
    const std::shared_ptr<AndroidShareSdk>& android = AndroidShareSdk::Installed();
    // A phone without the share service takes the same path as one without the app.
    if (android == nullptr || !android->IsInstalled(packageName)) {
        D::Error("WhatsApp应用程序没有安装！");
        cb(SDKShare::ResultCode::AppNotInstall, "WhatsApp app not install");
        // Without this the next focus gain would answer the share a second time, with OK. The
        // countdown runs on, but its end merely clears the mark again.
        m_IsSharing = false;
        return;
    }
    // The description "Look" and the link "u" go out as "Look", an empty line and "u". The flag,
    // the image address and the user id are not sent.
    android->SendText(packageName, title, description + "\n\n" + url);
}

} // namespace QEL
