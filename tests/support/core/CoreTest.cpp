#include "support/core/CoreTest.h"

#include "core/RegisterTypes.h"
#include "core/audio/GameAudio.h"
#include "core/events/EventMgr.h"
#include "core/frame/CoroutineMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/frame/ThreadMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/log/LogManager.h"
#include "core/module/ModuleMgr.h"
#include "core/quality/GameQuality.h"
#include "core/resource/ResourceMgr.h"
#include "core/sdkhost/SDKMgr.h"
#include "core/settings/ClientSettings.h"
#include "core/singleton/Singleton.h"
#include "core/singleton/SingletonConfig.h"
#include "core/time/GameServerTimeMgr.h"
#include "engine/RegisterTypes.h"
#include "support/base/KeptState.h"

namespace test {

using namespace QEL;

void SetTexts(std::map<std::string, std::string> texts, const std::string& language)
{
    static std::map<std::string, LanguageTable::EncodedTexts> files;
    LanguageTable::EncodedTexts& file = files["Config/" + language + ".bytes"] = {};
    for (const auto& [key, text] : texts) {
        file[key] = LanguageTable::Encode(text);
    }
    LocalizationMgr::I18NLoadHook = [](const std::string& fileName) { return files[fileName]; };
    LocalizationMgr::Configure({});
    LocalizationMgr::SetCurrentLanguage("en");
}

namespace {

// Every singleton is let go as each test ends, whether or not the test ended it, and made anew at its next use: what a
// test left in a manager (a module's list, a connection's state, a motion's sets) is not the next test's, however its
// fixture ended that manager. Registered first, so that it runs after the other keepers have put back their state.
[[maybe_unused]] const bool kSingletonsAnew = KeepForEachTest([] { return [] { ForgetSingletons(); }; });
// The client's settings that a test applies, and the engine's share of them (the HTTP client's extra authority, a file
// in the test's own folder), are not the next test's: one that reads the defaults found a gateway of an earlier test.
[[maybe_unused]] const bool kSettingsKept =
    KeepForEachTest([] { return [before = ClientSettings::Current()] { ClientSettings::Apply(before); }; });
// The switches, hooks and the server clock's offset that tests of the core set.
[[maybe_unused]] const bool kCoreSwitchesKept =
    KeepValueForEachTest(CoroutineMgr::NeedRecordStackTrace) && KeepValueForEachTest(D::ConsoleEnable) &&
    KeepValueForEachTest(GameAudio::blockPlayAudioEvent) && KeepValueForEachTest(LocalizationMgr::KeyDisplay) &&
    KeepValueForEachTest(GameServerTimeMgr::m_TimeDiff) && KeepValueForEachTest(GameServerTimeMgr::m_Delay);
// The SDK's plug-ins that a test registers hold on to the test; the next test starts with those the process had.
[[maybe_unused]] const bool kPlugInsKept =
    KeepForEachTest([] { return [before = SDKMgr::PlugIns()] { SDKMgr::RestorePlugIns(before); }; });
// A device that a test rates is not the next test's.
[[maybe_unused]] const bool kDeviceRatingKept =
    KeepForEachTest([] { return [before = GameQuality::RateDevice] { GameQuality::RateDevice = before; }; });

/// The texts as a new process finds them: no language loaded, none chosen, nothing to load them from.
void ForgetTexts()
{
    LocalizationMgr::I18NLoadHook = {};
    LocalizationMgr::Configure({});
}

} // namespace

CoreTest::CoreTest()
{
    ForgetTexts();
    engine::RegisterTypes();
    RegisterCoreTypes();
    ResourceMgr::Install(Resources);

    const Ref<Node> root = Node::Create("App");
    SceneManager::KeepAcrossLoads(root);
    App = root->AddComponent<TestApp>();
    ModuleMgr::I().Register(ThreadMgr::I());
    // As in the game, whose start drops the registrations of the run before.
    ModuleMgr::I().Register(EventMgr::I());
    ModuleMgr::I().Register(FrameUpdateRegistry::I());
}

void CoreTest::TearDown()
{
    ModuleMgr::I().CleanAll();
    ForgetTexts();
    // The settings that the test set or loaded from its content are not the next test's, and neither are the log's
    // appenders, whose files would move into the next test's folder.
    ForgetSingletonConfigs();
    LogManager::Shutdown();
    EngineTest::TearDown();
    // The loader holds the test's templates: installed until the next test's, they would go in that test's first
    // frame, and a node that goes waits for the jobs that move nodes, the jobs of that test.
    ResourceMgr::Install(nullptr);
}

} // namespace test
