#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "boot/app/Boot.h"
#include "boot/flow/FlowMgr.h"
#include "engine/loop/Lifecycle.h"
#include "online/entrance/Entrance.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/city/CityFile.h"
#include "sandbox/services/EntranceService.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/hub/V3SDKManager.h"
#include "support/base/ExpectedErrors.h"
#include "support/play/PlayTest.h"

#include <string>
#include <vector>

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

/// A data folder whose accounts file counts fewer accounts and characters than it lists, as one mended by hand or put
/// back from an older copy would, beside the town of the one player that it lists.
struct CountersBehind
{
    CountersBehind()
    {
        base::Directory::Create(Data);
        const base::Json player = base::Json::Object({
            {"id", kPlayer},
            {"name", "anonymous:earlier-device"},
            {"identities", base::Json::Array({base::Json::Object(
                               {{"user", "anonymous:earlier-device"}, {"salt", "salt"}, {"password_hash", "hash"}})})},
            {"characters", base::Json::Array({base::Json::Object(
                               {{"id", kCharacter}, {"server_id", 1}, {"nickname", "Earlier"}, {"has_city", true}})})},
        });
        base::File::WriteText(base::Path::Combine(Data, "accounts.json"),
                              base::Json::Object({{"last_account_id", kPlayer - 1},
                                                  {"last_character_id", kCharacter - 1},
                                                  {"accounts", base::Json::Array({player})}})
                                  .DumpIndented());
        sandbox::CityState town;
        town.LastId = 5000;
        town.Buildings.push_back({.Id = 5000, .Kind = 1});
        Town = sandbox::CityText(town);
        base::File::WriteText(sandbox::CityPath(Data, kCharacter), Town);
    }

    static constexpr int64_t kPlayer = 100001;
    static constexpr int32_t kCharacter = 1001;
    const base::TemporaryFolder Home;
    const std::string Data = Home / "servers";
    std::string Town;
};

class CountersBehindPlay : protected CountersBehind, public PlayTest
{
protected:
    CountersBehindPlay() : PlayTest({.DataFolder = Data}) {}
};

TEST_F(CountersBehindPlay, ANewPlayerIsGivenAnAccountAndACharacterOfItsOwnAndNotAnotherPlayersTown)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    const ZUB::V3SDKManager& sdk = ZUB::V3SDKManager::Instance();
    EXPECT_GT(std::stoll(sdk.AccountId()), kPlayer);
    EXPECT_GT(std::stoll(sdk.CharacterInfo.CharacterId), kCharacter);
    // The earlier player keeps the account, the character and the town, untouched.
    auto& accounts = Servers.Get<sandbox::AccountService>();
    EXPECT_EQ(accounts.AccountOf("anonymous:earlier-device"), kPlayer);
    EXPECT_EQ(accounts.CharactersOf(kPlayer), std::vector<int32_t>{kCharacter});
    EXPECT_EQ(base::File::ReadText(sandbox::CityPath(Data, kCharacter)), Town);
    Screenshot("accounts-counters-behind");
}

} // namespace
} // namespace test
