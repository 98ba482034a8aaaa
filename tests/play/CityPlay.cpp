/*
 * Plays the client's start and its recovery against the sandbox servers: a start with a patch
 * waiting, one during maintenance, a connection that drops and a server that stays down. Whatever
 * the start depends on is set on the entrance service before Boot; the faults of the game server
 * come only once the city is reached. Each test then waits for what the player would see, or for
 * the line that a finished flow leaves in the log.
 */
#include "assets/R.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "core/localization/LocalizationMgr.h"
#include "core/quality/QualityConfig.h"
#include "engine/reflect/Data.h"
#include "net/events/NetEventMgr.h"
#include "online/entrance/Entrance.h"
#include "sandbox/game/GameFaults.h"
#include "sandbox/game/Session.h"
#include "sandbox/services/EntranceService.h"
#include "support/assets/OneFilePatch.h"
#include "support/base/ExpectedErrors.h"
#include "support/play/PlayTest.h"

namespace test {
namespace {

constexpr const char* kQualityConfig = "Assets/Q7/Res/Config/QualityConfig.asset";

class CityPlay : public PlayTest
{
protected:
    void DropConnections()
    {
        Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
    }

    int FlowsEnded(const char* flow, const char* code) const
    {
        // For "ReConnectFlow" and "Success" this counts the log's lines with "FlowController:
        // ReConnectFlow, code: Success".
        return Log.Count(base::Concat("FlowController: ", flow, ", code: ", code));
    }
};

TEST_F(CityPlay, AColdStartDownloadsTheOnePatchedFileAndEntersTheCityWithIt)
{
    const std::string patch = "2";
    // The folder's name and the version given to the entrance service must be the same text, here
    // "2".
    MakeOneFilePatch(base::Path::Combine(Servers.DataFolder(), "patch", patch), kQualityConfig,
                     [](engine::Data& fields) { fields.Set("defaultVariant", engine::Data("Low")); });
    Servers.Get<sandbox::EntranceService>().SetPatchVersion(patch);
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    EXPECT_EQ(QEL::Entrance::InstalledPatchName(), patch);
    EXPECT_EQ(QEL::R::ResVersionFromFile(), patch);
    EXPECT_EQ(QEL::R::Load<QEL::QualityConfig>(kQualityConfig)->defaultVariant, "Low");
}

TEST_F(CityPlay, DuringMaintenanceTheBoxShowsAndOnceItIsLiftedTheButtonLeadsIntoTheCity)
{
    AllowError("");
    Servers.Get<sandbox::EntranceService>().BeginMaintenance();
    Boot();
    PlayUntil([] { return BootMessageText() == QEL::LocalizationMgr::Get("LC_BOOT_failed_maintenance"); }, 60);
    Servers.Get<sandbox::EntranceService>().EndMaintenance();
    // Counted after the maintenance, so that its errors stay out and only those of the way into
    // the city would fail the test.
    const int errors = CountErrors();
    PressBootMessageButton();
    PlayUntil([] { return IsInCity(); }, 60);
    EXPECT_EQ(CountErrors(), errors);
}

TEST_F(CityPlay, ADroppedConnectionIsMadeAgainByItself)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    DropConnections();
    PlayUntil([&] { return FlowsEnded("ReConnectFlow", "Success") == 1; }, 60);
    EXPECT_TRUE(QEL::NetEventMgr::I().IsLoginSuccess());
    EXPECT_TRUE(IsInCity());
    EXPECT_TRUE(BootMessageText().empty());
}

TEST_F(CityPlay, AServerThatStaysDownEndsInAPromptAndTheRestartWorksOnceItIsBack)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    AllowError("");
    // The fault comes before the drop, so that the client's new attempts already meet a server
    // that is down.
    Server.SetFaults({.IsDown = true});
    DropConnections();
    PlayUntil([] { return !BootMessageText().empty(); }, 120);
    EXPECT_EQ(FlowsEnded("ReConnectFlow", "Success"), 0);

    Server.SetFaults({});
    const int errors = CountErrors();
    PressBootMessageButton();
    PlayUntil([&] { return FlowsEnded("RestartFlow", "Success") == 1; }, 60);
    EXPECT_TRUE(IsInCity());
    EXPECT_EQ(CountErrors(), errors);
}

} // namespace
} // namespace test
