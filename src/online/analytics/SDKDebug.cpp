/*
 * Registers one crash-reporting object with the SDK manager and forwards calls to the proxy for
 * the requested mode. Bootstrap has to succeed first: until then a forwarded call logs an error
 * and goes no further. In the editor, or when no proxy is found for the mode, the call is dropped,
 * so callers need no check of their own.
 */
#include "online/analytics/SDKDebug.h"

#include "base/text/FormatArg.h"
#include "core/log/D.h"
#include "core/sdkhost/SDKMgr.h"
#include "engine/platform/Product.h"

namespace QEL {
namespace {

Ptr<SDKDebug>& DebugInstance()
{
    static Ptr<SDKDebug> instance;
    return instance;
}

} // namespace

// The instance is stored only after RegisterSDK accepts it, so a failed attempt can be repeated. A
// call after success reuses the stored instance.
void SDKDebug::Bootstrap()
{
    if (DebugInstance()) {
        SDKMgr::KeepRegistered(DebugInstance());
        return;
    }
    auto instance = New<SDKDebug>();
    instance->Order = 1;
    instance->IdentifyID = "SDKDebug";
    if (!SDKMgr::RegisterSDK(instance)) {
        D::I().Warning("SDKDebug Bootstrap Faild!");
        return;
    }
    DebugInstance() = instance;
}

bool SDKDebug::CheckInst()
{
    if (DebugInstance()) {
        return true;
    }
    D::Error("SDKDebug Not Support!");
    return false;
}

namespace {

SDebug::Proxy* DebugProxyFor(SDKDebug::Mode mode)
{
    // CheckInst runs first, so a missing instance is logged even in the editor.
    return SDKDebug::CheckInst() && !IsEditor(Product::kPlatform) ? SDebug::Proxy::P(mode) : nullptr;
}

} // namespace

void SDKDebug::Init(Mode mode, const std::string& appid, bool debugMode)
{
    D::I().Log("SDKDebug Init with mode: {0} debugMode: {1}", mode, debugMode);
    if (SDebug::Proxy* proxy = DebugProxyFor(mode)) {
        proxy->Init(appid, debugMode);
    }
}

void SDKDebug::ReportException(Mode mode, const std::string& errName, const std::string& errMsg,
                               const std::string& errStack)
{
    if (SDebug::Proxy* proxy = DebugProxyFor(mode)) {
        proxy->ReportException(errName, errMsg, errStack);
    }
}

void SDKDebug::ReportSystemException(Mode mode, const std::exception& e, const std::string& extraMsg)
{
    if (SDebug::Proxy* proxy = DebugProxyFor(mode)) {
        proxy->ReportSystemException(e, extraMsg);
    }
}

} // namespace QEL
