/*
 * Builds the table of text commands that the developer console offers and carries each one out. A
 * command's lambda takes its values by position from the list it is passed, then sends a GM
 * request or changes weather, sound or the stored log-in choices in the client. Requests are sent
 * without waiting for their answer. That comes later to a listener which registration installs,
 * and it ends up in the log.
 */
#include "boot/gm/ConsoleCmd.h"

#include "base/log/Log.h"
#include "base/random/Random.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "boot/app/Boot.h"
#include "boot/gm/ConsoleTypes.h"
#include "core/audio/GameAudio.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "devtools/console/DebugConsoleMain.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/weather/WeatherModule.h"
#include "net/messages/MessageMgr.h"
#include "online/platform/AppInfos.h"
#include "online/platform/PlatformInfo.h"
#include "protocol/messages/player.h"

#include <chrono>
#include <thread>

namespace Q7::ScriptCore {

using DebugConosle::ConsoleCommandType;
using DebugConosle::ConsoleMethod;
using DebugConosle::ConsoleParameter;
using DebugConosle::ConsoleParameterKind;
using DebugConosle::ConsoleValue;
using Values = std::vector<ConsoleValue>;
using WeatherType = ScriptGame::WeatherUtils::WeatherType;

namespace {

constexpr const char* kAudioTestNode = "AudioTestGo";

// The index must match the position and kind of a parameter declared for the command: a missing
// value makes at() throw, a value of another kind makes std::get throw.
const std::string& Text(const Values& values, size_t index)
{
    return std::get<std::string>(values.at(index));
}

int Number(const Values& values, size_t index)
{
    return std::get<std::int32_t>(values.at(index));
}

// Takes the weather from the server before setting it, the same two steps as the CurrentWeather
// setter in ConsoleTypes.
void ForceWeather(WeatherType weather)
{
    ScriptGame::Weather::WeatherModule::I().EnableServerWeather(false, true);
    ScriptGame::Weather::WeatherModule::I().SetWeather(weather, true);
}

Ref<engine::Node> CameraNode()
{
    const Ref<engine::Camera> camera = engine::Camera::Main();
    return camera ? camera->GetNode() : nullptr;
}

ConsoleMethod Method(std::string name, std::string info, std::vector<ConsoleParameter> parameters,
                     std::function<void(const Values&)> run, bool isListString = false)
{
    // The console's functions return a string, so a command without a result is wrapped to return
    // an empty one. The closure copies run, because it outlives this call.
    return ConsoleMethod{.Name = std::move(name),
                         .Item = {.Info = std::move(info), .IsListString = isListString},
                         .Parameters = std::move(parameters),
                         .Function = [run](const Values& values) {
                             run(values);
                             return std::string();
                         }};
}

ConsoleParameter TextParameter(std::string name)
{
    return {std::move(name), ConsoleParameterKind::Text};
}

ConsoleParameter NumberParameter(std::string name)
{
    return {std::move(name), ConsoleParameterKind::Int32};
}

void StoreServer(const std::string& cmd)
{
    QEL::AppInfos::SetSelectServerID(base::Parse<int>(cmd));
    QEL::D::I().Log("SelectServerID:{0}", QEL::AppInfos::SelectServerID());
}

void StorePlayer(const std::string& cmd)
{
    QEL::AppInfos::SetSelectPID(base::Parse<int>(cmd));
    QEL::D::I().Log("SelectPID:{0}", QEL::AppInfos::SelectPID());
}

void RandomAccount()
{
    std::string udid;
    for (int digit = 0; digit < 32; ++digit) {
        udid += "0123456789abcdef"[base::Random::Range(0, 16)];
    }
    QEL::PlatformInfo::I().SetUniversalUdid(udid);
    // The new identity is stored before the game quits. Without a boot object it is stored all the
    // same and the game runs on.
    if (const Ref<Q7::ScriptCore::Boot> boot = Q7::ScriptCore::Boot::I()) {
        boot->QuitAPP();
    }
}

// The console shows what the server made of a GM request: its answer, its refusal, or that it was done.
void ShowGmAnswer(const cspb::GMAck& answer)
{
    // Answers to the GM panel's requests arrive here too, so this can be called while no console
    // is set up.
    if (!DebugConosle::DebugConsoleMain::HasSetup) {
        return;
    }
    // A refusal comes first: when errMsg and strRet are both filled, strRet is not shown.
    if (!answer.errMsg.empty()) {
        base::LogInfo("GM failed: " + answer.errMsg);
    } else if (!answer.strRet.empty()) {
        base::LogInfo("GM: " + answer.strRet);
    } else {
        base::LogInfo("GM: done");
    }
}

} // namespace

void ConsoleCmd::Register(DebugConosle::DebugConsoleMain& console)
{
    console.RegisterCommands(Type());
    ConsoleTypes::Register();
    // The static's initializer runs once, so a second Register adds no second listener. The two
    // calls above run each time, which lets ConsoleTypes pick up modules registered since.
    static const bool listening = [] {
        QEL::MessageMgr::RegisterMsg(QEL::ListenerKey("ConsoleCmd"), &ShowGmAnswer);
        return true;
    }();
    static_cast<void>(listening);
}

void ConsoleCmd::addasset(const std::string& id, int num)
{
    // Zero and negative amounts are dropped silently; no request goes out.
    if (num < 1) {
        return;
    }
    cspb::GMReq request;
    request.args = {"addasset", id, std::to_string(num)};
    QEL::MessageMgr::Send(request, false);
}

void ConsoleCmd::gm(const std::string& cmd)
{
    cspb::GMReq request;
    // " addasset 11140000 5 " becomes addasset, 11140000 and 5, the same arguments that addasset
    // builds, but without its check of the amount.
    request.args = base::SplitAny(base::Trim(cmd), " \t\n\r\f\v");
    QEL::MessageMgr::Send(request, false);
    // Blocks the calling thread, so consecutive gm commands are at least 50 ms apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void ConsoleCmd::cenv(const std::string& cmd)
{
    const std::string environment = base::ToLower(cmd);
    // "Beta" is lowered to "beta" and gives 1. Zero marks an unknown name, which leaves the stored
    // type as it was.
    const int type = environment == "dev" ? 2 : environment == "beta" ? 1 : environment == "gold" ? 3 : 0;
    if (type != 0) {
        QEL::AppInfos::SetEntranceType(type);
    }
    // Logged for an unknown name too, so such a call just shows the current environment.
    QEL::D::I().Log("SelectEntrance:{0}", QEL::AppInfos::Env());
}

const ConsoleCommandType& ConsoleCmd::Type()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const ConsoleCommandType type{
        "ConsoleCmd",
        {
            Method("addallasset", "资源/加所有资源", {},
                   [](const Values&) {
                       // Sends six separate requests, one for each id.
                       for (const char* id : {"11140000", "11140001", "11140002", "11140003", "11140004", "11140005"}) {
                           addasset(id, 99999);
                       }
                   }),
            Method("addasset", "资源/加所有资源", {TextParameter("id"), NumberParameter("num")},
                   [](const Values& values) { addasset(Text(values, 0), Number(values, 1)); }),
            Method("storm", "天气/暴风雨", {}, [](const Values&) { ForceWeather(WeatherType::Storm); }),
            Method("sunny", "天气/晴", {}, [](const Values&) { ForceWeather(WeatherType::Normal); }),
            Method("rainy", "天气/雨", {}, [](const Values&) { ForceWeather(WeatherType::SmallRain); }),
            Method("serverweather", "天气/同步服务器", {},
                   [](const Values&) { ScriptGame::Weather::WeatherModule::I().EnableServerWeather(true, true); }),
            Method("cfg", "测试/配置", {}, [](const Values&) {}),
            Method("i18n", "测试/多语言", {},
                   [](const Values&) {
                       // A text that is missing shows as nothing, not as its key.
                       const std::string key = "LC_NPC_gather_food_locked";
                       QEL::D::I().Log("test i18n {0}",
                                       QEL::LocalizationMgr::HasKey(key) ? QEL::LocalizationMgr::Get(key) : "");
                   }),
            Method("cserver", "切换服务器", {TextParameter("cmd")},
                   [](const Values& values) { StoreServer(Text(values, 0)); }),
            Method("cenv", "切换环境 Beta Dev Gold", {TextParameter("cmd")},
                   [](const Values& values) { cenv(Text(values, 0)); }),
            Method("cpid", "切换玩家ID, ID为0就取消锁定", {TextParameter("cmd")},
                   [](const Values& values) { StorePlayer(Text(values, 0)); }),
            Method(
                "gm", "GM指令", {TextParameter("cmd")}, [](const Values& values) { gm(Text(values, 0)); }, true),
            Method("randomaccount", "账号/新建账号", {}, [](const Values&) { RandomAccount(); }),
            Method("audio", "在相机上播放音效", {TextParameter("eventName")},
                   [](const Values& values) { QEL::GameAudio::PlayEvent(Text(values, 0), CameraNode()); }),
            Method("audio3", "指定位置播放音效",
                   {TextParameter("eventName"), NumberParameter("x"), NumberParameter("z")},
                   [](const Values& values) {
                       // The test node is looked up by name and created just once per active scene
                       // content, so repeated calls move the same node and saudio3 can find it
                       // again.
                       Ref<engine::Node> node = engine::SceneManager::FindActive(kAudioTestNode);
                       if (!node) {
                           node = engine::Node::Create(kAudioTestNode);
                       }
                       // Values 1 and 2 are x and z: 10 and -4 put the node at (10, 0, -4).
                       node->SetPosition(
                           {static_cast<float>(Number(values, 1)), 0, static_cast<float>(Number(values, 2))});
                       QEL::GameAudio::PlayEvent(Text(values, 0), node);
                   }),
            Method("saudio", "停止测试音效", {TextParameter("eventName")},
                   [](const Values& values) { QEL::GameAudio::StopEvent(Text(values, 0), CameraNode()); }),
            Method("saudio3", "停止测试音效", {TextParameter("eventName")},
                   [](const Values& values) {
                       // If audio3 has left no node, there is nothing to stop, and none is created
                       // for it.
                       if (const Ref<engine::Node> node = engine::SceneManager::FindActive(kAudioTestNode)) {
                           QEL::GameAudio::StopEvent(Text(values, 0), node);
                       }
                   }),
        }};
    return type;
}

} // namespace Q7::ScriptCore
