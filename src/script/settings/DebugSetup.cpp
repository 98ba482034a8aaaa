/*
 * Ties the developer tools to their stored switches. The Init functions register callbacks with
 * ModuleSwitch, and a change of switch then sets up or uninstalls the debug console, or turns the
 * GM system and its frame rate line on or off. A deep link can set the GM switch as well. The
 * frame rate travels from the frame update registry into a smoothed average, which the GM line
 * reads through FreshFps.
 */
#include "script/settings/DebugSetup.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/log/D.h"
#include "core/quality/GameQuality.h"
#include "devtools/console/DebugConsoleMain.h"
#include "devtools/gm/GmSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/Device.h"
#include "online/platform/AppInfos.h"
#include "script/screen/DeepLink.h"
#include "script/settings/ModuleSwitch.h"

#include <cmath>

namespace Q7::ScriptCore {

using DebugConosle::DebugConsoleMain;
using QEL::Gm::Runtime::GmSystem;

namespace {

bool ConsoleExists()
{
    // GetInstance throws when there is no console, so the exception is the answer here and not an
    // error.
    try {
        DebugConsoleMain::GetInstance();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void LogSystemInfo()
{
    const engine::DeviceProfile& device = engine::Device::Profile();
    DebugConsoleMain::LogOrSend(base::Format("Device: {0} {1} {2}, {3}", device.Manufacturer, device.Model, device.Name,
                                             device.OperatingSystem));
    DebugConsoleMain::LogOrSend(
        base::Format("Graphics: {0} {1} {2}", device.GraphicsName, device.GraphicsApi, device.GraphicsVersion));
}

void SetupConsole(bool on)
{
    // Switching off asks first whether a console exists, because GetInstance would throw without
    // one.
    if (!on) {
        if (ConsoleExists()) {
            DebugConsoleMain::GetInstance().UninstallConsole();
        }
        return;
    }
    // A console that is already there keeps its commands: Init, and with it the registration, runs
    // only when none exists.
    if (!ConsoleExists()) {
        DebugConsoleMain::Init([](DebugConsoleMain& console) {
            DebugConsoleSetup::I = base::Ref<DebugConsoleMain>(&console);
            if (DebugConsoleSetup::RegisterCommands) {
                DebugConsoleSetup::RegisterCommands(console);
            }
        });
    }
    DebugConsoleMain::GetInstance().SetupConsole();
    LogSystemInfo();
    QEL::D::I().Log("AppInfos.version:{0} Env:{1}", QEL::AppInfos::FullVersion(), QEL::AppInfos::Env());
    QEL::D::I().Log("GameQuality: cur = {0}, default = {1}, deviceQualityCode = {2:X}", QEL::GameQuality::Quality(),
                    QEL::GameQuality::GetDefaultQuality(), QEL::GameQuality::DefaultQualityCheckCode());
}

} // namespace

void DebugConsoleSetup::Init()
{
    ModuleSwitch::RegisterValueChangeCb(SwitchKey::DebugConsoleEnable, [](bool on) { SetupConsole(on); }, true);
}

void GmSwitchRegister::Init()
{
    DeepLink::I().AddOnActive([](const DeepLink::Params& parameters) {
        // The parameter is the lower-cased enum name, "gmsystemenable". The value 1 turns the
        // switch on; any other number, or text that does not parse, turns it off. A link without
        // the parameter leaves it alone.
        const std::string key = base::ToLower(base::EnumName(SwitchKey::GmSystemEnable));
        if (const std::string* value = parameters.Find(key)) {
            ModuleSwitch::Set(SwitchKey::GmSystemEnable, base::ParseOr<int>(*value, 0) == 1);
        }
    });
    // Must come before the registration of GmSystemEnable. This one does not run its callback at
    // once, since GmFpsEnable depends on the GM switch; the next one, if GM is on, sets the
    // dependent switches again and needs this callback in place.
    ModuleSwitch::RegisterValueChangeCb(
        SwitchKey::GmFpsEnable, [](bool on) { FpsDetectionSystem::I().SetActive(on); }, true);
    ModuleSwitch::RegisterValueChangeCb(SwitchKey::GmSystemEnable, [](bool on) { GmSystem::I().SetActive(on); }, true);
}

FpsDetection::FpsDetection()
{
    // The registered function holds `this`, so DeInit has to run before the object is released.
    QEL::FrameUpdateRegistry::I().RegisterUpdate(this, [this] { Sample(engine::Time::UnscaledDeltaTime()); });
}

void FpsDetection::DeInit()
{
    QEL::FrameUpdateRegistry::I().UnregisterUpdate(this);
}

void FpsDetection::Sample(float unscaledSeconds)
{
    // A moving average: each frame closes a tenth of the gap. From 0, steady frames of 0.02 s give
    // 0.002, then 0.0038, and so on towards 0.02.
    m_DeltaTime += (unscaledSeconds - m_DeltaTime) * m_Weighted;
}

float FpsDetection::GetFps() const
{
    // Zero before the first sample, which also avoids a division by zero. An average of 0.03 s
    // gives 10 / 0.03 = 333.3, floored to 333, so 33.3.
    return m_DeltaTime <= 0 ? 0.0F : std::floor(10.0F / m_DeltaTime) / 10.0F;
}

FpsDetectionSystem& FpsDetectionSystem::I()
{
    static FpsDetectionSystem system;
    [[maybe_unused]] static const bool hooked = [] {
        // The rate's line stood in the run's GM strip; a next run of the engine opens its own.
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] { system.ClosesFps(); });
        return true;
    }();
    return system;
}

void FpsDetectionSystem::OpenFps()
{
    // The callback runs again whenever the GM switch is set on, so opening twice must not add a
    // second line.
    if (m_Fps) {
        return;
    }
    m_Fps = base::New<FpsDetection>();
    m_Line = {nullptr, QEL::Gm::Runtime::GmMethod::Make("FreshFps", {}, [](base::Object*, std::vector<std::string>&) {
                  return QEL::Gm::Runtime::GmResult(FpsDetectionSystem::I().FreshFps());
              })};
    GmSystem::I().AddKeyInfoItem(m_Line, 0.5F);
}

void FpsDetectionSystem::ClosesFps()
{
    if (!m_Fps) {
        return;
    }
    // The line goes first, with the same delegate that was added, then the frame update, and only
    // then the object both of them read.
    GmSystem::I().RemoveKeyInfoItem(m_Line);
    m_Fps->DeInit();
    m_Fps = nullptr;
}

std::string FpsDetectionSystem::FreshFps() const
{
    return base::Format("<color=\"green\">{0}</color>", m_Fps ? m_Fps->GetFps() : 0.0F);
}

} // namespace Q7::ScriptCore
