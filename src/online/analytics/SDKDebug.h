#pragma once

#include "base/text/EnumNames.h"
#include "core/sdkhost/SDKBase.h"
#include "online/proxies/ProxyRegistry.h"

#include <exception>
#include <string>

namespace QEL {

/// The door to crash reporting. It has no proxy in this client, so its calls do nothing.
class SDKDebug final : public SDKBase
{
public:
    enum class Mode
    {
        Bugly = 0,
    };

    static void Bootstrap();
    static bool CheckInst();
    static void Init(Mode mode, const std::string& appid, bool debugMode);
    static void ReportException(Mode mode, const std::string& errName, const std::string& errMsg,
                                const std::string& errStack);
    static void ReportSystemException(Mode mode, const std::exception& e, const std::string& extraMsg);
};
ENUM_NAMES(SDKDebug::Mode, Bugly)

namespace SDebug {

/// The base of the crash-reporting proxies; what one does not override does nothing.
class Proxy : public Object, public ProxyRegistry<Proxy, SDKDebug::Mode>
{
public:
    SDKDebug::Mode mode() const { return m_Mode; }

    static void SDKUpdate() { ForEach(&Proxy::Update); }
    static void SDKAppPauseChange(bool isPause) { ForEach(&Proxy::OnAppPauseChange, isPause); }

    virtual void Init(const std::string& /*appid*/, bool /*debugMode*/) {}
    virtual void ReportException(const std::string& /*errName*/, const std::string& /*errMsg*/,
                                 const std::string& /*errStack*/)
    {}
    virtual void ReportSystemException(const std::exception& /*e*/, const std::string& /*extraMsg*/) {}
    virtual void Update() {}
    virtual void OnAppPauseChange(bool /*isPause*/) {}

protected:
    explicit Proxy(SDKDebug::Mode mode) : m_Mode(mode) {}

private:
    SDKDebug::Mode m_Mode;
};

} // namespace SDebug

} // namespace QEL
