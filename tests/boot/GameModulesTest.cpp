/*
 * The registration of the game's modules is checked for its order, its delayed end and the modules
 * that it leaves switched off, and the tip module for how it handles the server's notices. Each
 * test starts the script layer, awaits RegisterGameModules and then looks at the process-wide
 * module manager, or feeds messages straight into MessageMgr without a server. Since the modules
 * are singletons that outlive a test, the fixture cleans the manager after each one.
 */
#include "actors/motion/JobMotion.h"
#include "boot/data/GameDataLayerModule.h"
#include "boot/modules/GameSettingMgr.h"
#include "boot/modules/ModuleRegister.h"
#include "boot/modules/TipMgr.h"
#include "core/log/D.h"
#include "core/module/ModuleMgr.h"
#include "game/audio/GameAudioMgr.h"
#include "game/battle/BattleMgr.h"
#include "game/city/area/AreaDrawingMgr.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/building/CityBuildingMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/input/CityEntityInteractMgr.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/city/scene/CityMgr.h"
#include "game/city/traffic/CityTrafficMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/guide/GuideModule.h"
#include "game/guide/quest/ChapterTaskMgr.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/guide/unlock/FunctionOpenMgr.h"
#include "game/hud/HudMgr.h"
#include "game/hud/locator/LocatorTriggerMgr.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/hud/reward/RewardMgr.h"
#include "game/hud/tips/ResFloatTipsMgr.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/management/BuffMgr.h"
#include "game/storm/StormGameMgr.h"
#include "game/weather/WeatherMgr.h"
#include "game/workers/WorkerModule.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "game/workers/queue/WorkerQueueJobMgr.h"
#include "game/workers/ui/AutoUIPopMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"
#include "script/panic/ServerPanicSystem.h"
#include "script/player/LPlayer.h"
#include "script/tips/FloatTips.h"
#include "script/worldmap/LMapMgr.h"
#include "script/worldmap/RMapMgr.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/LogCapture.h"
#include "support/script/ScriptTest.h"

#include <algorithm>

namespace Q7::ScriptGame {
namespace {

using QEL::IModule;
using QEL::ModuleMgr;

class GameModules : public test::ScriptTest
{
protected:
    void TearDown() override
    {
        // The modules are cleaned before the base fixture takes down the script layer on which
        // they were started.
        ModuleMgr::I().CleanAll();
        ScriptTest::TearDown();
    }
};

// The order binds: it is the order of every module's start and of the events that reach them.
TEST_F(GameModules, RegisterInTheirOrderWithThreeLeftOffAndEndAFrameLater)
{
    StartScript();
    // Without the game's content some modules fail to start; the rest register all the same.
    test::AllowError("");
    const engine::Task<bool> registering = ModuleRegister::RegisterGameModules();
    // The task must still be pending right after the call, since registration ends a frame later;
    // a caller that does not await it would go on too early.
    EXPECT_FALSE(registering.IsCompleted());
    EXPECT_TRUE(Await(registering));

    // Entries are compared by address, so each stands for the one instance of its module. A new
    // game module has to be added here at the very place where it is registered.
    const std::vector<IModule*> expected{
        &GameDataLayerModule::I(),
        &ScriptCore::ServerPanicSystem::I(),
        &ScriptCore::JobMotion::I(),
        &Guide::BlackScreenMgr::I(),
        &Weather::WeatherMgr::I(),
        &Queue::PlayerQueueMgr::I(),
        &UnifyWidgetModule::I(),
        &City::CityMgr::I(),
        &TipMgr::I(),
        &ScriptCore::LPlayer::I(),
        &ScriptCore::LMapMgr::I(),
        &ScriptCore::RMapMgr::I(),
        &PlayerAssetMgr::I(),
        &LocatorTriggerMgr::I(),
        &City::CityEntityMgr::I(),
        &City::CityEntityInteractMgr::I(),
        &City::CityBlockMgr::I(),
        &City::CityBlockPathMgr::I(),
        &City::AreaDrawingMgr::I(),
        &BuffMgr::I(),
        &FunctionOpen::FunctionOpenMgr::I(),
        &HudMgr::I(),
        &City::CityTrafficMgr::I(),
        &Audio::GameAudioMgr::I(),
        &City::CityBuildingMgr::I(),
        &Worker::WorkerModule::I(),
        &Worker::WorkerQueueJobMgr::I(),
        &StormGame::StormGameMgr::I(),
        &Choice::ChoiceMgr::I(),
        &AutoUIPopMgr::I(),
        &FlyIcon::FlyIconMgr::I(),
        &Reward::RewardMgr::I(),
        &Exploration::ExplorationMgr::I(),
        &ChapterTask::ChapterTaskMgr::I(),
        &RedPointMgr::I(),
        &ResFloatTipsMgr::I(),
        &GameSettingMgr::I(),
        &Guide::GuideModule::I(),
        &FishingGame::FishingGameMgr::I(),
    };
    std::vector<IModule*> registered = ModuleMgr::I().Modules();
    // Modules registered by something else, such as the start of the script layer, are dropped,
    // and the others keep their relative order. A module missing from the manager shows in the
    // size check below, but an extra one that is not in the list goes unnoticed.
    std::erase_if(registered, [&](IModule* module) { return std::ranges::find(expected, module) == expected.end(); });
    ASSERT_EQ(registered.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        IModule& module = *registered[i];
        EXPECT_EQ(&module, expected[i]) << "module " << i + 1 << " is " << typeid(module).name();
    }
    // These three are registered like the rest but must stay switched off at this point.
    const std::vector<IModule*> inactive{&City::CityMgr::I(), &LocatorTriggerMgr::I(),
                                         &FishingGame::FishingGameMgr::I()};
    for (IModule* module : expected) {
        // The guide's switch does nothing: it starts with the city's scene.
        if (module == &Guide::GuideModule::I()) {
            continue;
        }
        // Modules without a switch give null here and are passed over.
        if (auto* activable = dynamic_cast<QEL::IActivable*>(module)) {
            const bool off = std::ranges::find(inactive, module) != inactive.end();
            // Through a reference to a polymorphic object typeid names the actual module class,
            // not IModule, so a failure tells which module it was.
            const IModule& named = *module;
            EXPECT_EQ(activable->IsActive(), !off) << typeid(named).name();
        }
    }
}

// The server's tips and log lines float whatever they say; a log line is written only at a level that it names
// exactly.
TEST_F(GameModules, TheTipModuleFloatsEveryNoticeAndLogsOnlyTheLevelsThatItKnows)
{
    StartScript();
    test::AllowError("");
    ASSERT_TRUE(Await(ModuleRegister::RegisterGameModules()));
    const test::LogCapture log;
    // The line at level error really lands among the errors, so it has to be allowed before the
    // loop sends it.
    test::AllowError("[服务器日志]line at error");
    struct Case
    {
        std::string Level;
        const char* Record;
    };
    // A null Record means that the notice floats but is not written. "Info" and "WARN" differ from
    // known levels only by case, which is enough to keep them out of the log, and "fatal" is no
    // known level at all.
    for (const Case& c : std::vector<Case>{{"debug", "[LOG]"},
                                           {"info", "[LOG]"},
                                           {"warn", "[WARNING]"},
                                           {"error", "[ERROR]"},
                                           {"Info", nullptr},
                                           {"WARN", nullptr},
                                           {"fatal", nullptr}}) {
        // Read anew for each case, because the messages of earlier cases may still be queued; only
        // the growth by one counts.
        const int queued = ScriptCore::FloatTips::I().MsgToShowCount();
        const base::Ptr<cspb::ServerLogNtf> ntf = base::New<cspb::ServerLogNtf>();
        ntf->level = c.Level;
        ntf->logMsg = "line at " + c.Level;
        QEL::MessageMgr::HandleMessage(ntf);
        EXPECT_EQ(ScriptCore::FloatTips::I().MsgToShowCount(), queued + 1) << c.Level;
        // The level is part of the text, so every case searches for a line of its own and the
        // counts do not add up across cases: "line at warn" does not match "line at WARN".
        const std::string text = "[服务器日志]line at " + c.Level;
        // An error goes to the errors of the log, the rest to its records.
        const std::vector<std::string> lines = log.Lines(text);
        const int errors = test::CountErrors(text);
        // This branch has to come before the general one, which would look for the error among the
        // ordinary records and find none.
        if (c.Record && std::string_view(c.Record) == "[ERROR]") {
            EXPECT_EQ(errors, 1);
            EXPECT_TRUE(lines.empty());
        } else if (c.Record) {
            ASSERT_EQ(lines.size(), 1U) << c.Level;
            EXPECT_NE(lines[0].find(std::string(c.Record) + " [Global]"), std::string::npos) << lines[0];
            EXPECT_EQ(errors, 0);
        } else {
            EXPECT_TRUE(lines.empty()) << c.Level;
            EXPECT_EQ(errors, 0);
        }
    }
    // A tip without a row in the table floats all the same, without a text.
    const int queued = ScriptCore::FloatTips::I().MsgToShowCount();
    const base::Ptr<cspb::TipNtf> tip = base::New<cspb::TipNtf>();
    // An id chosen to have no row in the tip table.
    tip->messageID = 999999;
    QEL::MessageMgr::HandleMessage(tip);
    EXPECT_EQ(ScriptCore::FloatTips::I().MsgToShowCount(), queued + 1);

    // Switched off, it hears neither.
    TipMgr::I().SetActive(false);
    // The same tip is sent once more; the count must stay where the first sending left it, at
    // queued + 1.
    QEL::MessageMgr::HandleMessage(tip);
    EXPECT_EQ(ScriptCore::FloatTips::I().MsgToShowCount(), queued + 1);
}

} // namespace
} // namespace Q7::ScriptGame
