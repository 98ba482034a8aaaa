#include "boot/app/Boot.h"
#include "boot/flow/FlowMgr.h"
#include "engine/loop/Lifecycle.h"
#include "online/entrance/Entrance.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/services/EntranceService.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/hub/V3SDKManager.h"
#include "support/base/ExpectedErrors.h"
#include "support/play/PlayTest.h"

#include <string>

namespace test {
namespace {

using Q7::ScriptCore::BootFlow::FlowCode;
using Q7::ScriptCore::BootFlow::FlowMgr;

class AccountsPlay : public PlayTest
{
protected:
    /// Plays until the boot's message box shows, and gives the code that the flow ended with.
    FlowCode EndOfTheFlow()
    {
        PlayUntil([] { return !BootMessageText().empty(); }, 60);
        return FlowMgr::FlowContextOb()->Code;
    }
};

TEST_F(AccountsPlay, AnAppOlderThanTheServersMinimumEndsInTheForcedUpdate)
{
    Servers.Get<sandbox::EntranceService>().SetMinimumVersion("99.0.0");
    Boot();
    EXPECT_EQ(EndOfTheFlow(), FlowCode::NeedForceUpdate);
    EXPECT_FALSE(IsInCity());
    Screenshot("accounts-forced-update");
}

TEST_F(AccountsPlay, ALogInAgainThatLooksForUpdatesQuitsOnceAPatchWaitsThatIsNotInstalled)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    Q7::ScriptCore::Boot::I()->ReLogin(true);
    EXPECT_FALSE(engine::Lifecycle::IsQuitRequested());
    PlayUntil([] { return IsInCity(); }, 60);

    // A restart asks the entrance again, but only a new start of the app brings the patch in.
    Servers.Get<sandbox::EntranceService>().SetPatchVersion("2");
    Q7::ScriptCore::Boot::I()->Restart();
    PlayUntil([] { return QEL::Entrance::GetPatchName() == "2" && IsInCity(); }, 60);
    Q7::ScriptCore::Boot::I()->ReLogin(true);
    EXPECT_TRUE(engine::Lifecycle::IsQuitRequested());
}

TEST_F(AccountsPlay, ABannedAccountCannotLogInAgain)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    const std::string account = ZUB::V3SDKManager::Instance().AccountId();
    ASSERT_FALSE(account.empty());
    Servers.Get<sandbox::AccountService>().Ban(std::stoll(account));

    AllowError("");
    Q7::ScriptCore::Boot::I()->Restart();
    EXPECT_EQ(EndOfTheFlow(), FlowCode::SDKLoginFailed);
    EXPECT_NE(ZUB::SDKAuth::GetCurrentAccountBannedType(), ZUB::AccountBannedType::AccountBannedTypeNone);
    Screenshot("accounts-banned");
}

} // namespace
} // namespace test
