/*
 * Builds the tables behind the GM panel's buttons, toggles and info line, and hands them over
 * class by class in RegisterGmCommands. A table entry pairs a panel path with a callable that
 * takes the typed values as text and answers with a GmResult: nothing, a text or a task. The small
 * helpers at the top wrap lambdas into such callables; the lambdas then work on the game's
 * singletons or send a server command line through GmButton::SendGm. Some commands add further
 * buttons under their own path when pressed, and several of these remember in a flag or a map what
 * they have added. Delegates of such late buttons carry a null object, so their lambdas must not
 * touch the instance they are given.
 */
#include "boot/gm/GmCommands.h"

#include "base/json/Json.h"
#include "base/random/Random.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "boot/gm/UIGM.h"
#include "boot/scenes/SceneSwitchFlows.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/guide.h"
#include "config/tables/storm.h"
#include "config/tables/story.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/quality/GameQuality.h"
#include "core/scene/GameSceneMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "devtools/gm/GmSystem.h"
#include "devtools/uxml/UxmlUIManager.h"
#include "engine/host/Screen.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Wait.h"
#include "game/battle/UIEditTroop.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/RCityWorker.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/exploration/UIExplorationTeam.h"
#include "game/fishing/FishingGameEntityModule.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/guide/GuideModel.h"
#include "game/guide/UIDialog.h"
#include "game/guide/UIFloatDialog.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/guide/unlock/UIFunctionOpen.h"
#include "game/hud/HudMgr.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/hud/tips/ResFloatTipsMgr.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/BuildingUtils.h"
#include "game/storm/StormGameMgr.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/WeatherModule.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerJobModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/command/WorkerJobCommandMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "game/workers/render/WorkerRender.h"
#include "net/messages/MessageMgr.h"
#include "net/messages/MsgProcessing.h"
#include "online/login/LLogin.h"
#include "online/platform/AppInfos.h"
#include "online/platform/PlatformInfo.h"
#include "protocol/messages/common.h"
#include "protocol/messages/login.h"
#include "protocol/messages/player.h"
#include "protocol/messages/story.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"
#include "script/camera/VibrateMgr.h"
#include "script/settings/ModuleSwitch.h"
#include "script/tips/FloatTips.h"
#include "script/worldmap/LMapMgr.h"
#include "ui/root/UIRootMgr.h"
#include "ui/window/WndMgr.h"

#include <typeinfo>

namespace Q7::ScriptGame::Gm {

using QEL::Gm::Runtime::GmCommandClass;
using QEL::Gm::Runtime::GmMember;
using QEL::Gm::Runtime::GmMethod;
using QEL::Gm::Runtime::GmParameter;
using QEL::Gm::Runtime::GmProperty;
using QEL::Gm::Runtime::GmRegisterAssembly;
using QEL::Gm::Runtime::GmSystem;
using ScriptCore::FloatTips;
namespace ModuleSwitch = ScriptCore::ModuleSwitch;
using ScriptCore::SwitchKey;
using Values = std::vector<std::string>;

namespace {

void Tip(const std::string& text)
{
    FloatTips::I().FloatMsg(text);
}

template <class T>
T& Self(base::Object* instance)
{
    // static_cast does not check the real type. A method built with Command<T> therefore belongs
    // in the table made by ClassOf<T>, whose factory creates exactly a T; in another class's table
    // the reference would point at the wrong kind of object.
    return *static_cast<T*>(instance);
}

// A method without parameters that acts on its object.
template <class T, class Action>
std::shared_ptr<const GmMethod> Command(std::string name, Action action)
{
    return GmMethod::Make(std::move(name), {}, [action](base::Object* instance, Values&) -> GmResult {
        // The branch is chosen at compile time from the action's return type. A void action such
        // as BuildUpgrade runs and yields an empty result, while RandomAccount returns a task,
        // which has to be passed on in the GmResult instead of being dropped.
        if constexpr (std::is_void_v<decltype(action(Self<T>(instance)))>) {
            action(Self<T>(instance));
            return {};
        } else {
            return GmResult(action(Self<T>(instance)));
        }
    });
}

// A method with text parameters, whose values it receives.
std::shared_ptr<const GmMethod> WithValues(std::string name, std::vector<GmParameter> parameters,
                                           std::function<GmResult(const Values&)> action)
{
    // The instance is dropped here, so these actions can reach only singletons, statics and their
    // own captures. That is also what lets BuildUpgrade put such a method into a delegate whose
    // object is null.
    return GmMethod::Make(std::move(name), std::move(parameters),
                          [action](base::Object*, Values& values) { return action(values); });
}

// Gives a command a task to return that finishes with the next frame. The server and gateway
// buttons hand it back as their result, and RandomAccount awaits it after its own work.
engine::Task<> OneFrame()
{
    co_await engine::NextFrame();
}

// A server GM command of one count, sent only when the count passes the check.
std::shared_ptr<const GmMethod> CountCommand(std::string name, std::string word, std::string fallback,
                                             std::function<bool(int)> accepts)
{
    // The word and the check are captured by copy, because the lambda lives on in the method long
    // after this function has returned.
    return WithValues(std::move(name), {{"number", std::move(fallback)}}, [word, accepts](const Values& values) {
        const int count = base::Parse<int>(values.at(0));
        // A refused count sends nothing and gives the same empty result as an accepted one. The
        // line carries the parsed number written out again, not the typed text: with the word
        // "addworker" and the value "3" the server receives "addworker" and "3".
        if (accepts(count)) {
            GmButton::SendGm({word, std::to_string(count)});
        }
        return GmResult();
    });
}

std::shared_ptr<const GmMethod> AssetCommand(std::string name, std::string assetId)
{
    // The amount goes to the server as it was typed, without being parsed here, unlike the counts
    // of CountCommand. With the default value and the first id the pieces are "addasset",
    // "11140000" and "99999".
    return WithValues(std::move(name), {{"number", "99999"}}, [assetId](const Values& values) {
        GmButton::SendGm({"addasset", assetId, values.at(0)});
        return GmResult();
    });
}

// The order matters: ResourceMembers pairs these ids by index with its own list of six button
// paths. An id inserted or moved here needs the same change there, otherwise a button would grant
// another resource than its label says.
const std::vector<std::string> kAssetIds{"11140000", "11140001", "11140002", "11140003", "11140004", "11140005"};

void ForceWeather(WeatherUtils::WeatherType weather)
{
    // The server's weather is switched off before the chosen one is set, so that the two do not
    // compete. The "ServerWeather" command in WeatherMembers is the way back: it calls the same
    // switch with true.
    Weather::WeatherModule::I().EnableServerWeather(false, true);
    Weather::WeatherModule::I().SetWeather(weather, true);
}

std::shared_ptr<const GmMethod> WeatherCommand(std::string name, WeatherUtils::WeatherType weather)
{
    return WithValues(std::move(name), {}, [weather](const Values&) {
        ForceWeather(weather);
        return GmResult();
    });
}

// Indexed by the numeric value of BuildResult, so the texts have to stay in the order of that
// enum. The null in slot 0 marks a result that has no text to show.
const char* kBuildTips[] = {nullptr,        "建造条件不满足", "建筑配置未找到", "建筑数量达到上限",
                            "没有空闲工人", "没有足够的资源"};

// Creates the building when the check allows it; otherwise tells the user why, as far as there is
// a text, and logs the refusal with the building's id.
void BuildBuilding(int buildingId)
{
    const BuildResult result = BuildingUtils::CanBuild(buildingId);
    if (result == BuildResult::CanBuild) {
        City::CityEntityMgr::I().CreateBuilding(buildingId);
        return;
    }
    const auto index = static_cast<size_t>(result);
    // Two cases end without a tip: a value beyond the table and a slot holding null. A result of 3
    // shows the fourth entry, the building limit; a result of 6 fails the size test, since the
    // table has six entries, and is only logged. A negative value would become a huge size_t and
    // fail the same test.
    if (index < std::size(kBuildTips) && kBuildTips[index]) {
        Tip(kBuildTips[index]);
    }
    // Reached on each refusal, with or without a tip, so the log also records results that the
    // table has no words for.
    QEL::D::I().Error("building build config conditon not satisfy, result:{0} buildingId: {1}", result, buildingId);
}

const char* GatewayName(QEL::GatewayType gateway)
{
    constexpr const char* kNames[] = {"empty", "dev", "dev2", "dev3", "beta"};
    const auto index = static_cast<size_t>(gateway);
    // The enum's value is the index, so the names must follow its order. A value past the end
    // falls back to "empty" instead of reading outside the array.
    return index < std::size(kNames) ? kNames[index] : "empty";
}

// Makes a property whose state lives in ModuleSwitch under the key. Both lambdas ignore the object
// they receive, so the value is shared by the whole program and does not belong to an instance of
// the GM class.
GmProperty Switch(std::string name, SwitchKey key)
{
    return GmProperty{std::move(name), [key](base::Object&) { return ModuleSwitch::Get(key); },
                      [key](base::Object&, bool value) { ModuleSwitch::Set(key, value); }};
}

template <class T>
GmCommandClass ClassOf(std::string name, std::vector<GmMember> members)
{
    // The table holds a factory instead of an object, so building and registering the tables
    // constructs no T. Commands that keep state in members rely on the object that this factory
    // makes.
    return GmCommandClass{std::move(name), [] { return base::Ptr<base::Object>(base::New<T>()); }, std::move(members)};
}

GmCommandClass ButtonClass()
{
    return ClassOf<GmButton>(
        "GmButton",
        {GmMember::Button("Gm输入", GmMethod::Make("CommandInput", {},
                                                   [](base::Object* instance, Values&) {
                                                       // The lambda is no coroutine itself: it calls the
                                                       // member and returns the resulting task inside the
                                                       // GmResult, so the command's remaining steps run
                                                       // after the lambda has ended.
                                                       return GmResult(Self<GmButton>(instance).CommandInput());
                                                   })),
         GmMember::Button(GmButton::GmBtnPrefix, GmMethod::Make("CommandList", {}, [](base::Object* instance, Values&) {
                              return GmResult(Self<GmButton>(instance).CommandList());
                          }))});
}

std::vector<GmMember> AccountMembers()
{
    return {
        GmMember::Button("账号/新建账号",
                         Command<GmDefine>("RandomAccount", [](GmDefine& gm) { return gm.RandomAccount(); })),
        GmMember::Button("账号/换服", Command<GmDefine>("SwithServer", [](GmDefine& gm) { return gm.SwithServer(); })),
        GmMember::Button("账号/换网关", Command<GmDefine>("SwitchGateway", [](GmDefine& gm) { gm.SwitchGateway(); })),
        GmMember::Button("账号/cpid", WithValues("CPID", {{"playerID", std::nullopt}},
                                                 [](const Values& values) {
                                                     // Sets the player id chosen for a later login; the
                                                     // log line after it reads the value back from
                                                     // AppInfos, so it shows what was really stored.
                                                     QEL::AppInfos::SetSelectPID(base::Parse<int>(values.at(0)));
                                                     QEL::D::I().Log("SelectPID:{0}", QEL::AppInfos::SelectPID());
                                                     return GmResult();
                                                 })),
        GmMember::Button("账号/清除cpid", WithValues("ClearCPID", {},
                                                     [](const Values&) {
                                                         // Zero stands for "nothing selected": GetBasicInfo
                                                         // leaves out its arrow when the selected id is 0.
                                                         QEL::AppInfos::SetSelectPID(0);
                                                         return GmResult();
                                                     })),
        GmMember::Button("账号/换1服", WithValues("SwithServer1", {},
                                                  [](const Values&) {
                                                      // A shortcut for a fixed id. It sets the same value
                                                      // as the per-server buttons that SwithServer adds,
                                                      // but needs no server list first.
                                                      QEL::AppInfos::SetSelectServerID(1);
                                                      return GmResult();
                                                  })),
        GmMember::Button("账号/换2服", WithValues("SwithServer2", {},
                                                  [](const Values&) {
                                                      QEL::AppInfos::SetSelectServerID(2);
                                                      return GmResult();
                                                  })),
    };
}

std::vector<GmMember> ResourceMembers()
{
    std::vector<GmMember> members{
        GmMember::Button("资源/所有资源一键99999", WithValues("AddAssets", {}, [](const Values&) {
                             // The server gets one command line per id, six in a row, rather than
                             // one line for the whole set.
                             for (const std::string& id : kAssetIds) {
                                 GmButton::SendGm({"addasset", id, "99999"});
                             }
                             return GmResult();
                         }))};
    // Same length and order as kAssetIds, since the loop below runs over the ids and reads this
    // array with the same index.
    const char* paths[] = {"资源/钻石", "资源/木材", "资源/钢铁", "资源/塑料", "资源/石油", "资源/食物"};
    for (size_t index = 0; index < kAssetIds.size(); ++index) {
        // The method names are numbered from 1, which gives "AddAssets1" to "AddAssets6" and keeps
        // them apart from the "AddAssets" of the button that grants the whole set.
        members.push_back(
            GmMember::Button(paths[index], AssetCommand("AddAssets" + std::to_string(index + 1), kAssetIds[index])));
    }
    return members;
}

std::vector<GmMember> BuildingMembers()
{
    return {
        GmMember::Button("建筑/修建", WithValues("BuildingList", {},
                                                 [](const Values&) {
                                                     // The flag is a static of GmDefine, so it holds for
                                                     // the program and not for one object. Once it is
                                                     // set, a further press leaves the building buttons
                                                     // as they are.
                                                     if (GmDefine::m_IsBuildingSetup) {
                                                         return GmResult();
                                                     }
                                                     // Set before the loop, so that the list is filled at
                                                     // most once even if the command were entered again
                                                     // while the buttons are being added.
                                                     GmDefine::m_IsBuildingSetup = true;
                                                     for (const Ptr<XCfg::Building>& row : XCfg::Building::I().All()) {
                                                         // The id is copied out of the row so that the
                                                         // closure keeps a plain number and does not depend
                                                         // on the row.
                                                         const int id = row->Id;
                                                         const auto build =
                                                             GmMethod::Make("Build", {}, [id](base::Object*, Values&) {
                                                                 BuildBuilding(id);
                                                                 return GmResult();
                                                             });
                                                         // The object in the delegate is null because the
                                                         // Build lambda needs nothing but the captured id.
                                                         // The path ends in the building's translated name,
                                                         // so the labels follow the language in use at the
                                                         // moment of the press.
                                                         GmSystem::I().AddButton(
                                                             "建筑/修建/" + I18nUtils::ToLocalization(row->Name),
                                                             {nullptr, build});
                                                     }
                                                     return GmResult();
                                                 })),
        GmMember::Button("建筑/升级", Command<GmDefine>("BuildUpgrade", [](GmDefine& gm) { gm.BuildUpgrade(); })),
    };
}

std::vector<GmMember> GuideMembers()
{
    using Guide::GuideModel;
    return {
        GmMember::Button("引导/触发", Command<GmDefine>("T", [](GmDefine& gm) { gm.TriggerGuides(); })),
        GmMember::Button("引导/跳过当前引导", WithValues("TT", {},
                                                         [](const Values&) {
                                                             // Ends just the first guide of the start list. With
                                                             // no started guide the list is empty and front()
                                                             // would be undefined, hence the test in the same
                                                             // condition.
                                                             if (const auto& started = GuideModel::I().GetStartList();
                                                                 !started.empty()) {
                                                                 GuideModel::I().RequestGuideEnd(started.front());
                                                             }
                                                             return GmResult();
                                                         })),
        GmMember::Button("引导/跳过所有已触发引导", WithValues("TTT", {},
                                                               [](const Values&) {
                                                                   // The loop runs over a copy of the start list.
                                                                   // RequestGuideEnd may change the original while
                                                                   // guides are being ended, and iterating over that
                                                                   // directly could leave the loop with invalid
                                                                   // iterators.
                                                                   for (const int32_t guide :
                                                                        std::vector(GuideModel::I().GetStartList())) {
                                                                       GuideModel::I().RequestGuideEnd(guide);
                                                                   }
                                                                   return GmResult();
                                                               })),
        GmMember::Button("引导/完成所有引导", WithValues("Guide", {},
                                                         [](const Values&) {
                                                             // Goes through the whole configuration table rather
                                                             // than the start list, so an end is requested for
                                                             // guides that were not triggered too.
                                                             for (const Ptr<XCfg::Direction>& row :
                                                                  XCfg::Direction::I().All()) {
                                                                 GuideModel::I().RequestGuideEnd(row->Id);
                                                             }
                                                             return GmResult();
                                                         })),
        GmMember::Button("自动跳转/0", WithValues("JumpTo0", {}, [](const Values&) { return GmResult(); })),
    };
}

/// The scene's own camera again: its settings, a focus on the scene's default, then the city map's mode.
void ResetSceneCamera()
{
    // A missing config does not stop the reset: the camera manager receives null for the scene's
    // settings and the two following steps still run.
    const Ptr<CameraConfig> config = QEL::SingletonConfig<CameraConfig>::I();
    CameraMgr& camera = CameraMgr::I();
    camera.SetSceneCamera(config ? config->Scene : nullptr);
    camera.SwitchStartFocusOnSceneDefault(false);
    camera.OnFinishedSwitch(CameraModeType::CityMap);
}

std::vector<GmMember> RenderAndUiMembers()
{
    return {
        GmMember::Button("Render/设备品质",
                         WithValues("RenderDefaultQuality", {},
                                    [](const Values&) { return GmResult(GmDefine::RenderDefaultQuality()); })),
        GmMember::Button("Render/修改品质",
                         Command<GmDefine>("RenderQualityModify", [](GmDefine& gm) { gm.RenderQualityModify(); })),
        GmMember::Button("场景/相机重置", WithValues("SceneCameraStart", {},
                                                     [](const Values&) {
                                                         // An exception derived from std::exception ends up
                                                         // as a warning in the log, and the press finishes
                                                         // normally. Steps of the reset completed before the
                                                         // throw are not rolled back.
                                                         try {
                                                             ResetSceneCamera();
                                                         } catch (const std::exception& error) {
                                                             // Where a stack trace would stand, the kind of error.
                                                             QEL::D::I().Warning("{0}\n{1}", error.what(),
                                                                                 typeid(error).name());
                                                         }
                                                         return GmResult();
                                                     })),
        GmMember::Button("UI/隐藏显示UI", WithValues("UiActive", {},
                                                     [](const Values&) {
                                                         // The root is tested because it may not exist, in
                                                         // which case nothing happens. Otherwise its own
                                                         // active flag is flipped, so one press hides the UI
                                                         // and the next one shows it again.
                                                         if (const Ref<engine::Node> root =
                                                                 QEL::UI::UIRootMgr::I().UIRoot) {
                                                             root->SetActive(!root->ActiveSelf());
                                                         }
                                                         return GmResult();
                                                     })),
        GmMember::Button("UI/功能解锁", WithValues("FunctionOpen", {},
                                                   [](const Values&) {
                                                       const Ptr<FunctionOpen::UIFunctionOpenData> data =
                                                           New<FunctionOpen::UIFunctionOpenData>();
                                                       // The window is opened with this one fixed id, so
                                                       // the button shows its look and animation for a
                                                       // single function and does not depend on what the
                                                       // player has unlocked.
                                                       data->FuncId = 11901005;
                                                       QEL::UI::WndMgr::Show<FunctionOpen::UIFunctionOpen>(data);
                                                       return GmResult();
                                                   })),
        GmMember::Button("UI/飞入动画", WithValues("FlyIcon", {},
                                                   [](const Values&) {
                                                       // These items feed the animation alone. No
                                                       // "addasset" line is sent here, so the amounts shown
                                                       // flying are not granted by this command.
                                                       std::vector<Ptr<cspb::IDVal>> items;
                                                       for (const std::int64_t id : {11140000LL, 11140001LL, 11140002LL,
                                                                                     11140003LL, 11149994LL}) {
                                                           Ptr<cspb::IDVal> item = New<cspb::IDVal>();
                                                           item->id = id;
                                                           item->val = 99999;
                                                           items.push_back(item);
                                                       }
                                                       if (const Ref<engine::Camera> camera =
                                                               QEL::UI::WndMgr::UICamera()) {
                                                           // The viewport coordinates 0.5 and 0.5 are half the
                                                           // width and half the height, so the icons start from
                                                           // the middle of the UI camera's view. Without a UI
                                                           // camera there is no start point, and the animation
                                                           // is skipped.
                                                           FlyIcon::FlyIconMgr::I().ShowFromUI(
                                                               items, camera->ViewportToWorldPoint({0.5F, 0.5F, 0.5F}));
                                                       }
                                                       return GmResult();
                                                   })),
        GmMember::Button("UI/浮窗对话UI", WithValues("FloatDialog", {{"groupId", "35"}, {"closeAutoNext", "0"}},
                                                     [](const Values& values) {
                                                         // The values arrive in the order in which the
                                                         // parameters are declared: group id first, the flag
                                                         // second. The flag is typed as a number, and just a
                                                         // positive one counts as true: "1" gives true, "0"
                                                         // and "-1" give false.
                                                         Guide::UIFloatDialog::StartByDialogGroup(
                                                             base::Parse<int>(values.at(0)), {},
                                                             base::Parse<int>(values.at(1)) > 0);
                                                         return GmResult();
                                                     })),
        GmMember::Button("UI/浮窗对话UI继续", WithValues("FloatDialogNext", {},
                                                         [](const Values&) {
                                                             Guide::UIFloatDialog::Next(false);
                                                             return GmResult();
                                                         })),
        GmMember::Button("UI/打开对话UI", WithValues("OpenDialogUI", {{"groupId", "35"}},
                                                     [](const Values& values) {
                                                         const Ptr<Guide::UIDialog::Para> data =
                                                             New<Guide::UIDialog::Para>();
                                                         // Takes the same kind of group id as the floating
                                                         // dialog above, but passes it in a parameter object
                                                         // to the window manager instead of calling the
                                                         // dialog's own start function.
                                                         data->GroupId = base::Parse<int>(values.at(0));
                                                         QEL::UI::WndMgr::Show<Guide::UIDialog>(data);
                                                         return GmResult();
                                                     })),
        GmMember::Button("UI/设备震动", WithValues("MobileVibrate", {},
                                                   [](const Values&) {
                                                       ScriptCore::VibrateMgr::Play();
                                                       return GmResult();
                                                   })),
        GmMember::Button(
            "UI/浮字提示",
            WithValues("ShowFloatTips", {},
                       [](const Values&) {
                           constexpr int kIcons[] = {1511000014, 1511000015, 1511000016, 1511000017, 1511000018};
                           // The sizes are converted to float before the division, so an odd size
                           // keeps its half: a width of 1125 gives 562.5, where integer division
                           // would give 562.
                           const Vector3 centre{static_cast<float>(engine::Screen::Width()) / 2,
                                                static_cast<float>(engine::Screen::Height()) / 2, 0};
                           // Twenty tips start at the same point within one call, which shows how
                           // the tip manager copes with a burst of them.
                           for (int tip = 0; tip < 20; ++tip) {
                               // Relies on Range leaving out its upper bound: kIcons has five
                               // entries, so the index has to stay between 0 and 4. The bound must
                               // be changed together with the array.
                               const int icon = kIcons[base::Random::Range(0, 5)];
                               ResFloatTipsMgr::I().ShowResFloatTipsByScreenPos(
                                   centre, base::Format("<color=#4adc96>+{0}</color>", base::Random::Range(0, 10000)),
                                   icon);
                           }
                           return GmResult();
                       })),
        GmMember::Button("自动跳转/振动0", WithValues("MobileVibrateTest0", {},
                                                      [](const Values&) {
                                                          ScriptCore::VibrateMgr::Test0();
                                                          return GmResult();
                                                      })),
        GmMember::Button("自动跳转/振动1", WithValues("MobileVibrateTest1", {},
                                                      [](const Values&) {
                                                          ScriptCore::VibrateMgr::Test1();
                                                          return GmResult();
                                                      })),
        GmMember::Button("建筑/修建/关闭美术城建场景",
                         WithValues("close", {},
                                    [](const Values&) {
                                        // A name for which no active node is found is skipped, so
                                        // the command can be used whichever of the two city scenes
                                        // is present. The nodes are just switched off; pressing
                                        // again does not bring them back.
                                        for (const char* name : {"MainCity", "MainCityUnderSea"}) {
                                            if (const Ref<engine::Node> node = engine::SceneManager::FindActive(name)) {
                                                node->SetActive(false);
                                            }
                                        }
                                        return GmResult();
                                    })),
    };
}

std::vector<GmMember> WeatherMembers()
{
    using Weather::DayNightModule;
    using Weather::WeatherModule;
    using WeatherType = WeatherUtils::WeatherType;
    return {
        GmMember::Button("天气/暴风雨", WeatherCommand("Storm", WeatherType::Storm)),
        GmMember::Button("天气/雨", WeatherCommand("Rainy", WeatherType::SmallRain)),
        GmMember::Button("天气/正常", WeatherCommand("Sunny", WeatherType::Normal)),
        GmMember::Button("天气/昼夜时间", WithValues("DayNightTime", {{"number", "8"}},
                                                     [](const Values& values) {
                                                         // The hour is read before the server's time is
                                                         // switched off, so a value that made the parsing
                                                         // throw would leave the day and night cycle
                                                         // untouched.
                                                         const float hour = base::Parse<float>(values.at(0));
                                                         // As with the weather, the server's time is disabled
                                                         // first and the chosen hour set afterwards. The
                                                         // "ServerDayNightTime" command passes true to the
                                                         // same switch to follow the server again.
                                                         DayNightModule::I().EnableServerTime(false, true);
                                                         DayNightModule::I().SetDayHour(hour);
                                                         return GmResult();
                                                     })),
        GmMember::Button("天气/开关昼夜更新", WithValues("EnableDayNightUpdate", {{"number", "1"}},
                                                         [](const Values& values) {
                                                             // A positive number turns the update on; zero or a
                                                             // negative number turns it off.
                                                             DayNightModule::I().EnableUpdate(
                                                                 base::Parse<int>(values.at(0)) > 0);
                                                             return GmResult();
                                                         })),
        GmMember::Button("天气/同步服务器天气", WithValues("ServerWeather", {},
                                                           [](const Values&) {
                                                               // Undoes the first step of ForceWeather, after which
                                                               // the weather comes from the server again. The
                                                               // forced weather is not reset here by a call of its
                                                               // own.
                                                               WeatherModule::I().EnableServerWeather(true, true);
                                                               return GmResult();
                                                           })),
        GmMember::Button("天气/同步服务器昼夜", WithValues("ServerDayNightTime", {},
                                                           [](const Values&) {
                                                               DayNightModule::I().EnableServerTime(true, true);
                                                               return GmResult();
                                                           })),
    };
}

// The position of a name is the numeric value of its Worker::CommandType, because ParseCommandType
// casts the index, so the order must follow the enum. The length is part of the type: an eleventh
// name does not compile until the 10 is raised, and a removed name without lowering it would leave
// a null pointer at the end, which the loops below would then read.
constexpr std::array<const char*, 10> kCommandNames{
    "Build", "Gather", "Rest", "Meal", "Sleeping", "SeekHelp", "Rescue", "EnterHouse", "BuildInteraction", "Repair"};

/// A worker command's type from its name, whatever its case.
std::optional<Worker::CommandType> ParseCommandType(const std::string& name)
{
    for (std::size_t index = 0; index < kCommandNames.size(); ++index) {
        // Upper and lower case are treated alike: "seekhelp" matches "SeekHelp" at index 5 and
        // yields the command type with the value 5. A partial name such as "seek" does not match.
        if (base::EqualsIgnoreCase(name, kCommandNames[index])) {
            return static_cast<Worker::CommandType>(index);
        }
    }
    // An unknown name gives an empty optional instead of a default type, so the caller can tell it
    // from "Build", whose value is 0.
    return std::nullopt;
}

/// The render object of the city's first worker, or none.
Ptr<Worker::WorkerRender> FirstWorkerRender()
{
    // The list is kept in a local variable so that front() refers to something that still exists.
    // An empty city gives null, which both animation commands test before they use the result.
    const auto workers = City::CityEntityMgr::I().AllRCityWorker();
    return workers.empty() ? nullptr : workers.front()->WorkerRender;
}

std::vector<GmMember> StormMembers()
{
    using StormGame::StormGameMgr;
    // Builds a button's method from a pointer to a member function, so the four attack buttons
    // differ only in their name and in that pointer. The manager is fetched on the press and not
    // when the table is built.
    const auto attack = [](std::string name, void (StormGameMgr::*launch)()) {
        return WithValues(std::move(name), {}, [launch](const Values&) {
            (StormGameMgr::I().*launch)();
            return GmResult();
        });
    };
    return {
        GmMember::Button("风暴游戏/事件", WithValues("StormEvent", {{"id", "20010001"}},
                                                     [](const Values& values) {
                                                         // The event is started by the server: the id goes
                                                         // out as typed after the word "storm", and nothing
                                                         // is changed locally.
                                                         GmButton::SendGm({"storm", values.at(0)});
                                                         return GmResult();
                                                     })),
        GmMember::Button("风暴游戏/进入",
                         WithValues("EnterStormGame", {{"gameCfgId", "20020001"}, {"buildingCfgName", std::nullopt}},
                                    [](const Values& values) {
                                        // TryParse is used here because the id decides which scene
                                        // is loaded. Text that is no number gives an empty
                                        // optional, and the command answers with a message quoting
                                        // the input instead of starting the switch.
                                        const std::optional<int32_t> id = base::TryParse<int32_t>(values.at(0));
                                        if (!id) {
                                            return GmResult("not a storm game id: " + values.at(0));
                                        }
                                        // The layout has no default value, so the size is tested
                                        // first; at(1) on a shorter list would throw. A missing
                                        // second value is treated like an empty one.
                                        std::string layout = values.size() > 1 ? values.at(1) : std::string();
                                        XCfg::StormGame::Container& games = XCfg::StormGame::I();
                                        // The configured layout is used when none was typed and
                                        // the table knows the id. Typing 20020001 alone takes that
                                        // row's Layout, if the row exists; typing a layout as well
                                        // keeps the typed one and does not consult the table. For
                                        // an id without a row the layout stays empty and is passed
                                        // on like that.
                                        if (layout.empty() && games.Contains(*id)) {
                                            layout = games.Get(*id)->Layout;
                                        }
                                        BootFlow::SwitchSceneCity2StormGame::City2Storm(
                                            BootFlow::StormGameArgs(*id, layout));
                                        return GmResult();
                                    })),
        GmMember::Button("风暴游戏/暂停或继续", WithValues("PauseOrContinue", {},
                                                           [](const Values&) {
                                                               StormGameMgr& storm = StormGameMgr::I();
                                                               // A pause stamp below 1 is taken as "not paused", so
                                                               // the same button pauses a running game and
                                                               // continues a paused one.
                                                               if (storm.PauseTs() < 1) {
                                                                   storm.PauseGame();
                                                               } else {
                                                                   storm.ContinueGame();
                                                               }
                                                               return GmResult();
                                                           })),
        GmMember::Button("风暴游戏/退出", WithValues("ExitStormGame", {},
                                                     [](const Values&) {
                                                         BootFlow::SwitchSceneStormGame2City::Storm2City();
                                                         return GmResult();
                                                     })),
        GmMember::Button("风暴游戏/雷电打击", attack("ThunderAttack", &StormGameMgr::ThunderAttack)),
        GmMember::Button("风暴游戏/龙卷打击", attack("TornadoAttack", &StormGameMgr::TornadoAttack)),
        GmMember::Button("风暴游戏/飞来打击", attack("DropAttack", &StormGameMgr::DropAttack)),
        GmMember::Button("风暴游戏/漂浮打击", attack("FloatAttack", &StormGameMgr::FloatAttack)),
    };
}

std::vector<GmMember> WorkerMembers()
{
    // The accepted range of a server count stands in the lambda next to its word. Creating and
    // removing workers take numbers from 1 upwards, so 0 sends nothing; the state change takes 0
    // to 4 with both ends included, so 4 is sent while 5 and -1 are not.
    return {
        GmMember::Button("工人/创建工人",
                         CountCommand("BuildTask", "addworker", "1", [](int count) { return count >= 1; }), "", true),
        GmMember::Button("工人/删除工人",
                         CountCommand("DelWorker", "leaveworker", "1", [](int count) { return count >= 1; }), "", true),
        GmMember::Button(
            "工人/改变作息状态",
            CountCommand("WorkerState", "changeworkerstate", "4", [](int state) { return state >= 0 && state <= 4; }),
            "", true),
        GmMember::Button("工人/动画测试", WithValues("WorkerAni", {},
                                                     [](const Values&) {
                                                         // Works on the first worker of the city and does
                                                         // nothing when there is none. The four calls follow
                                                         // one another without waiting, so it is up to the
                                                         // render object how the requested acts succeed each
                                                         // other.
                                                         if (const auto render = FirstWorkerRender()) {
                                                             for (const char* act :
                                                                  {"standby02", "run", "standby02", "run"}) {
                                                                 render->PlayAnimationAct(act);
                                                             }
                                                         }
                                                         return GmResult();
                                                     })),
        GmMember::Button("工人/动画Act测试",
                         WithValues("WorkerAniAct", {{"actName", std::nullopt}},
                                    [](const Values& values) {
                                        // Uses the same first worker as the test above, but takes
                                        // the act's name as typed and calls the function that
                                        // looks the act up by name.
                                        if (const auto render = FirstWorkerRender()) {
                                            render->PlayAnimationActByActName(values.at(0));
                                        }
                                        return GmResult();
                                    }),
                         "", true),
        GmMember::Button("工人/工人AI命令/发布命令",
                         WithValues("WorkerCmd1", {{"commandType", "cook"}},
                                    [](const Values& values) {
                                        const std::optional<Worker::CommandType> type = ParseCommandType(values.at(0));
                                        const auto workers = City::CityEntityMgr::I().AllRCityWorker();
                                        // Both conditions are needed: *type is undefined for an
                                        // unknown name, and front() is undefined for an empty
                                        // list. If either fails, no command is issued and the
                                        // result is empty.
                                        if (type && !workers.empty()) {
                                            // The command is addressed to the first worker, and
                                            // the target building is the one from
                                            // GetRationCenterId whatever the type. It is marked as
                                            // coming from the player, not from the worker's own
                                            // planning.
                                            Worker::WorkerJobCommandMgr::I().CommandExecute(
                                                *type, workers.front()->ID(),
                                                Worker::BuildMgrExtend::I().GetRationCenterId(),
                                                Worker::CommandSource::Player);
                                        }
                                        return GmResult();
                                    }),
                         "命令类型名称", true),
        GmMember::Button("工人/工人AI命令/查询命令",
                         WithValues("WorkerCmd", {}, [](const Values&) { return GmResult(GmDefine::WorkerCmd()); }), "",
                         true),
        GmMember::Button("工人/状态查询/行为状态",
                         WithValues("State", {}, [](const Values&) { return GmResult(GmDefine::ActionStates()); })),
        GmMember::Button("工人/状态查询/工作状态",
                         WithValues("State2", {}, [](const Values&) { return GmResult(GmDefine::JobStates()); })),
    };
}

/// The panel and its pop-up would cover a window that a command opens.
void ClosePanel()
{
    GmSystem::I().CloseGmPanel();
    // The UI manager may be absent; then closing the panel is enough. The pop-up is closed by its
    // name, which has to match the one under which the manager knows it.
    if (const auto manager = GmSystem::I().UiManager()) {
        manager->Close("GmParaBtnPresenter", false);
    }
}

std::vector<GmMember> FishingMembers()
{
    using ScriptGame::FishingGame::FishingGameMgr;
    return {
        GmMember::Button("叉鱼游戏/开始",
                         WithValues("StartFishingGame", {},
                                    [](const Values&) {
                                        // Done before the scene switch starts, since both ways out
                                        // of this command lead to another scene that the panel
                                        // would cover.
                                        ClosePanel();
                                        const int32_t shark = XCfg::CityUnitType::I().Shark();
                                        for (const auto& entity :
                                             ScriptGame::City::CityEntityMgr::I().GetLCityEntities()) {
                                            // Empty entries in the entity list are skipped before
                                            // their type is read. The first shark found is used,
                                            // even if the city has several.
                                            if (entity && entity->UnitType() == shark) {
                                                BootFlow::SwitchSceneCity2FishingGame::City2FishingGame(entity);
                                                // Leaves the whole command and not just the loop;
                                                // otherwise the start without a shark below would
                                                // follow and begin a second switch.
                                                return GmResult();
                                            }
                                        }
                                        // Tells the user that the city has no shark to interact
                                        // with, so that the different start that follows does not
                                        // come as a surprise.
                                        FloatTips::I().FloatMsg("城内没有鲨鱼交互点");
                                        // Without a shark the game is played as a story would start it, for no
                                        // story and with nothing to tell at its end.
                                        BootFlow::SwitchSceneCity2FishingGame::City2FishingGame(
                                            FishingGameMgr::StoryEntry{0, 20050001, [](bool) {}});
                                        return GmResult();
                                    })),
        GmMember::Button("叉鱼游戏/退出", WithValues("ExitFishingGame", {},
                                                     [](const Values&) {
                                                         ClosePanel();
                                                         BootFlow::SwitchSceneFishingGame2City::FishingGame2City();
                                                         return GmResult();
                                                     })),
        // Nothing else of the game opens the card battle's troop editor, its entry.
        GmMember::Button("卡牌战斗/编辑队伍", WithValues("OpenEditTroop", {},
                                                         [](const Values&) {
                                                             ClosePanel();
                                                             QEL::UI::WndMgr::Show<ScriptGame::Battle::UIEditTroop>();
                                                             return GmResult();
                                                         })),
        GmMember::Button("叉鱼游戏/投矛",
                         WithValues("ThrowFishingSpear", {},
                                    [](const Values&) {
                                        ScriptGame::FishingGame::FishingGameEntityModule::I().ThrowSpear();
                                        return GmResult();
                                    })),
    };
}

GmCommandClass DefineClass()
{
    std::vector<GmMember> members;
    // The builders are plain functions without parameters, so they fit into one list, and their
    // order here is the order of the members in the class. A new group of commands becomes part of
    // GmDefine by being named in this list.
    for (auto part : {AccountMembers, ResourceMembers, BuildingMembers, GuideMembers, RenderAndUiMembers,
                      WeatherMembers, StormMembers, WorkerMembers, FishingMembers}) {
        // part() returns its vector by value, and the range-for keeps that temporary alive until
        // the loop ends. The members can therefore be moved out of it instead of being copied.
        for (GmMember& member : part()) {
            members.push_back(std::move(member));
        }
    }
    // A toggle needs a property with a getter and a setter rather than a method, so it is added
    // here and not by one of the builders, which here supply buttons.
    members.push_back(GmMember::Toggle("引导/屏蔽触发引导", Switch("TTTT", SwitchKey::GuideTriggerClose)));
    return ClassOf<GmDefine>("GmDefine", std::move(members));
}

bool IsOnExplorationMap()
{
    // Looks at the additive scene, a different value from the level scene that the city test below
    // reads. The two tests therefore do not exclude each other.
    return QEL::GameSceneMgr::I().AdditiveScene() == Exploration::ExplorationMgr::MapSceneName;
}

/// The HUD's cyclone belongs to the first city's scene only.
bool IsInTheFirstCity()
{
    return QEL::GameSceneMgr::I().CurrentLevelScene() == "Q7_City_01";
}

GmCommandClass ExplorationClass()
{
    return ClassOf<GmExploration>(
        "GmExploration", {GmMember::Button("探索站/开迷雾",
                                           WithValues("OpenFog", {{"level", std::nullopt}},
                                                      [](const Values& values) {
                                                          // The typed level is stored multiplied by ten: 3
                                                          // becomes 30 under the key. The command does nothing
                                                          // to the map itself, so the effect depends on the
                                                          // code that reads this preference.
                                                          engine::Preferences::SetInt(
                                                              "open_fog_level", base::Parse<int>(values.at(0)) * 10);
                                                          // Writes the preference out right away, so the level
                                                          // does not depend on a later save.
                                                          engine::Preferences::Save();
                                                          return GmResult();
                                                      }),
                                           "", true),
                          // The crew window of one team, opened by the panel itself.
                          GmMember::Button("探索站/队伍工人",
                                           WithValues("OpenTeamWorkers", {{"team", "1"}},
                                                      [](const Values& values) {
                                                          const Ptr<Exploration::UIExplorationTeamData> data =
                                                              New<Exploration::UIExplorationTeamData>();
                                                          data->TeamIndex = base::Parse<int>(values.at(0));
                                                          // The window is opened first and the panel closed
                                                          // afterwards, the other way round from the commands
                                                          // that call ClosePanel. Both steps run within the
                                                          // same press.
                                                          QEL::UI::WndMgr::Show<Exploration::UIExplorationTeam>(data);
                                                          // The panel and the pop-up would cover the window.
                                                          GmSystem::I().CloseGmPanel();
                                                          if (const auto manager = GmSystem::I().UiManager()) {
                                                              manager->Close("GmParaBtnPresenter", false);
                                                          }
                                                          return GmResult();
                                                      }),
                                           "", true),
                          GmMember::Button("气旋/显示HUD气旋",
                                           WithValues("ShowHudCyclone", {{"stage", std::nullopt}},
                                                      [](const Values& values) {
                                                          GmExploration::ShowHudCyclone(base::Parse<int>(values.at(0)));
                                                          return GmResult();
                                                      }),
                                           "", true),
                          GmMember::Button("气旋/隐藏HUD气旋",
                                           WithValues("HideHudCyclone", {},
                                                      [](const Values&) {
                                                          GmExploration::HideHudCyclone();
                                                          return GmResult();
                                                      }),
                                           "", true),
                          GmMember::Button("气旋/显示气旋",
                                           WithValues("ShowCyclone", {{"stage", std::nullopt}},
                                                      [](const Values& values) {
                                                          // Away from the exploration map the command does
                                                          // nothing, and the value is not even parsed. This
                                                          // cyclone has no counterpart in the city, unlike the
                                                          // HUD one.
                                                          if (IsOnExplorationMap()) {
                                                              Exploration::ExplorationMapMgr::I().ShowFTECyclone(
                                                                  base::Parse<int>(values.at(0)));
                                                          }
                                                          return GmResult();
                                                      }),
                                           "", true)});
}

GmCommandClass ChoiceClass()
{
    // The button's path is also the folder in which ShowAllChoice places its own buttons, as
    // "MakeChoice/" plus a story's title. Renaming one of the two would separate the list from the
    // button that fills it.
    return ClassOf<GmChoice>(
        "GmChoice",
        {GmMember::Button("MakeChoice", Command<GmChoice>("ShowAllChoice", [](GmChoice& gm) { gm.ShowAllChoice(); }))});
}

GmCommandClass KeyInfoClass()
{
    // Registered as key info rather than as a button, so the text of GetBasicInfo is supplied by a
    // method that takes no values and needs no object.
    return ClassOf<GmKeyInfo>(
        "GmKeyInfo",
        {GmMember::KeyInfo(
            WithValues("BasicInfo", {}, [](const Values&) { return GmResult(GmKeyInfo::GetBasicInfo()); }), 5)});
}

GmCommandClass ToggleClass()
{
    // Apart from FTEEnable, these toggles read and write ModuleSwitch and ignore their object.
    // FTEEnable is a field of GmToggle itself, so its two lambdas cast the object they receive;
    // its value belongs to that object and is not shared through ModuleSwitch.
    return ClassOf<GmToggle>(
        "GmToggle",
        {GmMember::Toggle("全局开关/调试控制台/控制台", Switch("DebugConsole", SwitchKey::DebugConsoleEnable)),
         GmMember::Toggle("全局开关/日志系统/日志收集类型/File", Switch("LogAppenderFile", SwitchKey::LogAppenderFile)),
         GmMember::Toggle("全局开关/日志系统/日志收集类型/Udp", Switch("LogAppenderUdp", SwitchKey::LogAppenderUdp)),
         GmMember::Toggle("全局开关/日志系统/日志收集类型/S3", Switch("LogAppenderS3", SwitchKey::LogAppenderS3)),
         GmMember::Toggle("全局开关/日志系统/日志控制台输出", Switch("LogConsoleEnable", SwitchKey::LogConsoleEnable)),
         GmMember::Toggle("全局开关/日志系统/日志全局开关", Switch("LogEnable", SwitchKey::LogEnable)),
         GmMember::Toggle("全局开关/SDK/ZUB日志", Switch("SDKLogEnable", SwitchKey::SDKLogEnable)),
         GmMember::Toggle("全局开关/SDK/BI日志调试", Switch("SDKAnalyticsDebug", SwitchKey::SDKAnalyticsDebug)),
         GmMember::Toggle("全局开关/SDK/BI日志数据测试",
                          Switch("SDKAnalyticsTestFlag", SwitchKey::SDKAnalyticsTestFlag)),
         GmMember::Toggle(
             "全局开关/FTE/FTE流程开关",
             GmProperty{"FTEEnable", [](base::Object& gm) { return static_cast<GmToggle&>(gm).FTEEnable; },
                        [](base::Object& gm, bool value) { static_cast<GmToggle&>(gm).FTEEnable = value; }}),
         GmMember::Toggle("全局开关/调试控制台/Fps", Switch("Fps", SwitchKey::GmFpsEnable))});
}

} // namespace

void GmExploration::ShowHudCyclone(int stormCfgId)
{
    // The map is asked about first. It is recognised by the additive scene and the city by the
    // level scene, so both tests could be true at once, and then the map's cyclone is the one
    // shown. In other scenes the call has no effect.
    if (IsOnExplorationMap()) {
        Exploration::ExplorationMapMgr::I().ShowHudStormCyclone(stormCfgId);
    } else if (IsInTheFirstCity()) {
        HudMgr::I().ShowHudStormCyclone(stormCfgId);
    }
}

void GmExploration::HideHudCyclone()
{
    // The manager is chosen again from the scene at the time of this call, in the same order as
    // for showing. Changing the order in just one of the two functions could make hiding address
    // another manager than showing did.
    if (IsOnExplorationMap()) {
        Exploration::ExplorationMapMgr::I().HideHudStormCyclone();
    } else if (IsInTheFirstCity()) {
        HudMgr::I().HideHudStormCyclone();
    }
}

engine::Task<> GmDefine::RandomAccount()
{
    std::string udid;
    // Puts together 32 random hexadecimal digits, the length of a 128-bit identifier without
    // separators. The index relies on Range leaving out its upper bound, so it runs from 0 to 15.
    for (int digit = 0; digit < 32; ++digit) {
        udid += "0123456789abcdef"[base::Random::Range(0, 16)];
    }
    // Just the device identifier is replaced; no login is started here. The new value counts from
    // the next time something reads it.
    QEL::PlatformInfo::I().SetUniversalUdid(udid);
    co_await OneFrame();
}

engine::Task<> GmDefine::SwithServer()
{
    // The list is requested while m_Servers is empty and reused afterwards, so later presses go
    // straight to the loop below without asking the server.
    if (m_Servers.empty()) {
        const Ptr<cspb::ServersAck> answer = co_await QEL::MsgProcessing::Wait<cspb::ServersAck>(
            QEL::MessageMgr::Send(cspb::ServersReq(), false), GmButton::kHelpTimeout);
        // A null answer means that the wait ended without one. m_Servers stays empty on this path,
        // so the next press sends the request again.
        if (!answer) {
            QEL::D::I().Warning("the server gave no server list within {0} s", GmButton::kHelpTimeout);
            co_return;
        }
        m_Servers.insert(m_Servers.end(), answer->servers.begin(), answer->servers.end());
    }
    for (const Ptr<importerdef::Server>& server : m_Servers) {
        // Empty entries are skipped, and so are servers whose id already has a button. Pressing
        // the command again therefore adds no second button for a server.
        if (!server || m_ServerList.contains(server->serverID)) {
            continue;
        }
        // The id is part of the path, so two servers of the same name still get different buttons:
        // the name "Test" with the ids 3 and 7 gives "Test-3" and "Test-7".
        const std::string path = base::Format("账号/换服/{0}-{1}", server->serverName, server->serverID);
        m_ServerList[server->serverID] = path;
        // The closure keeps a copy of the number and so does not depend on the server entry.
        const int id = server->serverID;
        const GmDelegate button{nullptr, GmMethod::Make("SelectServer", {}, [id](base::Object*, Values&) {
                                    QEL::AppInfos::SetSelectServerID(id);
                                    return GmResult(OneFrame());
                                })};
        m_Added.push_back(button);
        GmSystem::I().AddButton(path, button);
    }
}

void GmDefine::SwitchGateway()
{
    using QEL::GatewayType;
    // The button's label comes from GatewayName, which GetBasicInfo also uses for its "gw:" part.
    // The text on the button is thus the text that the info line shows after the gateway has been
    // selected.
    for (const GatewayType gateway :
         {GatewayType::empty, GatewayType::dev, GatewayType::dev2, GatewayType::dev3, GatewayType::beta}) {
        const GmDelegate button{nullptr, GmMethod::Make("SelectGateway", {}, [gateway](base::Object*, Values&) {
                                    QEL::AppInfos::SetSelectGateway(gateway);
                                    return GmResult(OneFrame());
                                })};
        m_Added.push_back(button);
        GmSystem::I().AddButton("账号/换网关/" + std::string(GatewayName(gateway)), button);
    }
}

// Adds one button per building that asks for a target level. The buttons send a command to the
// server and do not upgrade anything locally.
void GmDefine::BuildUpgrade()
{
    // std::exchange sets the flag and returns its former value. The first press gets false and
    // goes on; a later one gets true and returns, so the buttons are added once per object.
    if (std::exchange(m_BuildUpgradeIsAdd, true)) {
        return;
    }
    for (const Ptr<XCfg::Building>& row : XCfg::Building::I().All()) {
        // Turned into text here because it becomes a piece of the command line. For a building
        // with the id 12 and the typed level 5 the server receives "buildlv", "12" and "5".
        const std::string id = std::to_string(row->Id);
        const GmDelegate button{nullptr, WithValues("Upgrade", {{"level", std::nullopt}}, [id](const Values& values) {
                                    GmButton::SendGm({"buildlv", id, values.at(0)});
                                    return GmResult();
                                })};
        m_Added.push_back(button);
        GmSystem::I().AddButton("建筑/升级/" + I18nUtils::ToLocalization(row->Name) + "升级", button, "目标等级", true);
    }
}

void GmDefine::RenderQualityModify()
{
    // Same one-time guard as in BuildUpgrade, with a flag of its own, so filling one submenu does
    // not block the other.
    if (std::exchange(m_QualitySet, true)) {
        return;
    }
    using QEL::RenderQuality;
    for (const RenderQuality quality :
         {RenderQuality::Undefined, RenderQuality::LowQuality, RenderQuality::MediumQuality, RenderQuality::HighQuality,
          RenderQuality::VeryHighQuality}) {
        const GmDelegate button{nullptr, GmMethod::Make("SetQuality", {}, [quality](base::Object*, Values&) {
                                    QEL::GameQuality::SetQuality(quality, true);
                                    return GmResult();
                                })};
        m_Added.push_back(button);
        // The label is the name of the enumerator, so a renamed quality level changes its button
        // without an edit here. A new level still has to be added to the list in the loop.
        GmSystem::I().AddButton("Render/修改品质/" + base::EnumName(quality), button);
    }
}

void GmDefine::TriggerGuides()
{
    // The buttons are added on the first press only; m_Once belongs to the object, and the table
    // of guides is not read again later.
    if (std::exchange(m_Once, true)) {
        return;
    }
    for (const Ptr<XCfg::Direction>& row : XCfg::Direction::I().All()) {
        // Copied out of the row, because the closure outlives the loop. The same number is the
        // button's label, as the rows are offered by id and not by title.
        const int32_t id = row->Id;
        const GmDelegate button{nullptr, GmMethod::Make("TriggerGuide", {}, [id](base::Object*, Values&) {
                                    Guide::GuideModel::I().TriggerGuide(id);
                                    return GmResult();
                                })};
        m_Added.push_back(button);
        GmSystem::I().AddButton(base::Format("引导/触发/{0}", id), button);
    }
}

std::string GmDefine::RenderDefaultQuality()
{
    using QEL::GameQuality;
    // The pieces are joined as they stand, so line breaks appear only where a format contains one.
    // The check code is printed in upper-case hexadecimal, 255 as FF, and its spelled-out form
    // follows on the next line.
    return base::Concat(
        base::Format("设备默认品质：{0}\n", GameQuality::GetDefaultQuality()),
        base::Format("当前分辨率：{0} * {1}\n\n", GameQuality::ScreenWidth(), GameQuality::ScreenHeight()),
        base::Format("当前设定帧率：{0}", GameQuality::TargetFrameRate()),
        base::Format("品质代码：{0:X}\n", GameQuality::DefaultQualityCheckCode()),
        GameQuality::DefaultQualityCheckCodeToString());
}

std::string GmDefine::ActionStates()
{
    std::string lines;
    // Produces one line per worker in the form "id:state". A worker without an action model is
    // left out, so the text can have fewer lines than there are workers, and it is empty when
    // there are none.
    for (const std::int64_t id : Worker::WorkerMgr::I().GetAllWorkerId()) {
        if (const Worker::WorkerActionModel* model = Worker::WorkerMgr::I().GetWorkerActionModel(id)) {
            lines += base::Format("{0}:{1}\n", id, model->ActionState());
        }
    }
    return lines;
}

std::string GmDefine::JobStates()
{
    std::string lines;
    // Built like ActionStates, but from the job model. The two models are looked up separately, so
    // a worker may appear in one list and not in the other.
    for (const std::int64_t id : Worker::WorkerMgr::I().GetAllWorkerId()) {
        if (const Worker::WorkerJobModel* model = Worker::WorkerMgr::I().GetWorkerJobModel(id)) {
            lines += base::Format("{0}:{1}\n", id, model->JobState());
        }
    }
    return lines;
}

std::string GmDefine::WorkerCmd()
{
    std::string names;
    // Lists the names from the same array that ParseCommandType searches, so what is printed here
    // can be typed into the command above. A comma follows the last name as well.
    for (const char* name : kCommandNames) {
        names += std::string(name) + ",";
    }
    return names;
}

void GmChoice::ShowAllChoice()
{
    // The buttons of the previous press are removed first. RemoveButton needs both the path and
    // the delegate, which is why m_ChoiceList keeps the two together and is cleared only after
    // this loop.
    for (const auto& [path, button] : m_ChoiceList) {
        GmSystem::I().RemoveButton(path, button);
    }
    m_ChoiceList.clear();
    const auto& stories = Choice::ChoiceMgr::I().GetAllChoice();
    // Tested after the old buttons are gone, so a press also clears away outdated entries when no
    // choice is waiting any more.
    if (stories.empty()) {
        Tip("暂时没有待抉择事件");
        return;
    }
    for (const auto& [storyId, story] : stories) {
        // The lookup is skipped for an empty story entry. A story without a row in the table has
        // no title to show, so it is passed over in the same way.
        const Ptr<XCfg::StoryPlot> plot = story ? XCfg::StoryPlot::I().Get(story->cfgID) : nullptr;
        if (!plot) {
            continue;
        }
        const std::string path = "MakeChoice/" + I18nUtils::ToLocalization(plot->TitleText);
        // The title alone makes the path, so two stories with the same title would share one. The
        // first in the order of the list gets the button, and the later one is left out.
        if (m_ChoiceList.contains(path)) {
            continue;
        }
        // A copy of the key for the closure, which may be called long after this loop and after
        // the story has been dealt with.
        const std::int64_t id = storyId;
        const GmDelegate button{nullptr, GmMethod::Make("OpenStory", {}, [id](base::Object*, Values&) {
                                    // Asked again at the moment of the press, because the choice
                                    // may have been settled since the button was added. In that
                                    // case the user gets a tip instead, and the old button stays
                                    // until the list is built anew.
                                    if (Choice::ChoiceMgr::I().GetAllChoice().contains(id)) {
                                        Choice::ChoiceMgr::I().OpenStory(id);
                                    } else {
                                        Tip("该抉择事件已经被处理,不存在了");
                                    }
                                    return GmResult();
                                })};
        // Remembered under the same path and with the same delegate that AddButton receives, as
        // the next press needs both to remove the button.
        m_ChoiceList.try_emplace(path, button);
        GmSystem::I().AddButton(path, button);
    }
}

std::string GmKeyInfo::GetBasicInfo()
{
    using QEL::AppInfos;
    // Shows a pending selection next to the value in use: "3" with 5 selected becomes "3->5", and
    // with 0 selected it stays "3".
    const auto arrowed = [](const std::string& value, int selected) {
        return selected != 0 ? base::Format("{0}->{1}", value, selected) : value;
    };
    const int entrance = AppInfos::EntranceType();
    // Two values have a name of their own; any other number, 0 included, is shown as "Gold".
    const char* environment = entrance == 1 ? "Beta" : entrance == 2 ? "Dev" : "Gold";
    const int server = QEL::LLogin::I().GetLoginServerID();
    // A login server of 0 is written as empty text, so before a login with server 5 selected the
    // part reads " svr:->5", and without a selection it is just " svr:". The player id has no such
    // case and is printed even when it is 0.
    return base::Concat("env:", environment,
                        " svr:", arrowed(server != 0 ? std::to_string(server) : "", AppInfos::SelectServerID()),
                        " pid:", arrowed(std::to_string(QEL::LLogin::I().GetLoginPlayerID()), AppInfos::SelectPID()),
                        " gw:", GatewayName(AppInfos::SelectGateway()), " ",
                        base::Format("map:{0} gq:{1}", LMapMgr::I().CurrentMapID, QEL::GameQuality::Quality()));
}

// The entry point of these tables. It builds them at the time of the call and passes on six
// classes; the objects come later from the factories, and the buttons added on a press are not
// part of what is registered here.
void RegisterGmCommands()
{
    GmRegisterAssembly::Register(ButtonClass());
    GmRegisterAssembly::Register(DefineClass());
    GmRegisterAssembly::Register(ExplorationClass());
    GmRegisterAssembly::Register(ChoiceClass());
    GmRegisterAssembly::Register(KeyInfoClass());
    GmRegisterAssembly::Register(ToggleClass());
}

} // namespace Q7::ScriptGame::Gm
