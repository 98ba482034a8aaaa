#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "boot/app/Boot.h"
#include "boot/flow/FlowMgr.h"
#include "engine/loop/Lifecycle.h"
#include "online/entrance/Entrance.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/battle/BattleService.h"
#include "sandbox/city/CityFile.h"
#include "sandbox/services/EntranceService.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/hub/V3SDKManager.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/GoneWriter.h"
#include "support/play/PlayTest.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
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

/// A data folder that a hand or a killed save left behind, where the sandbox still starts: one earlier player, with an
/// account, a character and its town, and what the other files hold of them.
struct LeftBehind
{
    const char* Name;
    /// The earlier player's character.
    int64_t Character;
    /// Whether the accounts file still lists the earlier player.
    bool IsListed;
    /// The accounts file's counts of accounts and characters, or none where there is no accounts file.
    std::optional<std::pair<int64_t, int64_t>> Counts;
    /// What a save that was killed before its rename left beside the accounts file.
    std::optional<std::pair<int64_t, int64_t>> Leftover = std::nullopt;
};

constexpr int64_t kPlayer = 100001;

const LeftBehind kLeftBehind[] = {
    // Mended by hand or put back from an older copy.
    {"CountersBehind", 1001, true, std::pair<int64_t, int64_t>{kPlayer - 1, 1000}},
    // Moved away, as the start advises when the file is damaged: the town, the mail box and the orders stay.
    {"AccountsMovedAway", 1001, false, std::nullopt},
    // Killed with a whole temporary file, which lists a player whom the sandbox never answered.
    {"ASaveKilledBeforeItsRename", 1001, true, std::pair<int64_t, int64_t>{kPlayer - 1, 1000},
     std::pair<int64_t, int64_t>{kPlayer + 1, 1002}},
    // Counted up by hand to the ids that the sandbox's own bot has.
    {"CountedUpToTheBot", sandbox::BattleService::BotId - 1, true,
     std::pair<int64_t, int64_t>{kPlayer, sandbox::BattleService::BotId - 1}},
};

base::Json Account(int64_t account, int64_t character, const std::string& device)
{
    return base::Json::Object({
        {"id", account},
        {"name", "anonymous:" + device},
        {"identities", base::Json::Array({base::Json::Object(
                           {{"user", "anonymous:" + device}, {"salt", "salt"}, {"password_hash", "hash"}})})},
        {"characters", base::Json::Array({base::Json::Object(
                           {{"id", character}, {"server_id", 1}, {"nickname", device}, {"has_city", true}})})},
    });
}

std::string AccountsText(std::pair<int64_t, int64_t> counts, const base::Json& accounts)
{
    return base::Json::Object(
               {{"last_account_id", counts.first}, {"last_character_id", counts.second}, {"accounts", accounts}})
        .DumpIndented();
}

struct LeftBehindFolder
{
    explicit LeftBehindFolder(const LeftBehind& left) : Earlier(left.Character)
    {
        base::Directory::Create(Data);
        const std::string accounts = base::Path::Combine(Data, "accounts.json");
        const base::Json earlier = Account(kPlayer, Earlier, "earlier-device");
        if (left.Counts) {
            base::File::WriteText(accounts, AccountsText(*left.Counts, left.IsListed ? base::Json::Array({earlier})
                                                                                     : base::Json::Array()));
        }
        if (left.Leftover) {
            const base::Json later = Account(left.Leftover->first, left.Leftover->second, "unanswered-device");
            base::File::WriteText(base::Format("{0}.{1}.tmp", accounts, test::GoneWriter()),
                                  AccountsText(*left.Leftover, base::Json::Array({earlier, later})));
        }
        sandbox::CityState town;
        town.LastId = 5000;
        town.Buildings.push_back({.Id = 5000, .Kind = 1});
        Town = sandbox::CityText(town);
        base::File::WriteText(sandbox::CityPath(Data, Earlier), Town);
        const base::Json box = base::Json::Object({{"character", Earlier}});
        base::File::WriteText(base::Path::Combine(Data, "mail.json"),
                              base::Json::Object({{"boxes", base::Json::Array({box})}}).Dump());
        const base::Json order = base::Json::Object(
            {{"id", "Q7P1"}, {"account_id", kPlayer}, {"character_id", Earlier}, {"state", "honoured"}});
        base::File::WriteText(base::Path::Combine(Data, "pay.json"),
                              base::Json::Object({{"orders", base::Json::Array({order})}}).Dump());
    }

    const int64_t Earlier;
    const base::TemporaryFolder Home;
    const std::string Data = Home / "servers";
    std::string Town;
};

class LeftBehindPlay : public testing::WithParamInterface<LeftBehind>, protected LeftBehindFolder, public PlayTest
{
protected:
    LeftBehindPlay() : LeftBehindFolder(GetParam()), PlayTest({.DataFolder = Data}) {}
};

TEST_P(LeftBehindPlay, ANewPlayerIsGivenAnAccountAndACharacterOfItsOwnAndNotAnotherPlayersTown)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    const ZUB::V3SDKManager& sdk = ZUB::V3SDKManager::Instance();
    const int64_t mine = std::stoll(sdk.CharacterInfo.CharacterId);
    EXPECT_GT(std::stoll(sdk.AccountId()), kPlayer);
    EXPECT_GT(mine, Earlier);
    EXPECT_NE(mine, sandbox::BattleService::BotId);
    // The new player's town is a new one; the earlier player keeps the account, the character and the town, untouched.
    EXPECT_TRUE(base::File::Exists(sandbox::CityPath(Data, mine)));
    EXPECT_EQ(base::File::ReadText(sandbox::CityPath(Data, Earlier)), Town);
    if (GetParam().IsListed) {
        auto& accounts = Servers.Get<sandbox::AccountService>();
        EXPECT_EQ(accounts.AccountOf("anonymous:earlier-device"), kPlayer);
        EXPECT_EQ(accounts.CharactersOf(kPlayer), std::vector<int32_t>{static_cast<int32_t>(Earlier)});
    }
    Screenshot(std::string("accounts-left-behind-") + GetParam().Name);
}

INSTANTIATE_TEST_SUITE_P(Folders, LeftBehindPlay, testing::ValuesIn(kLeftBehind),
                         [](const testing::TestParamInfo<LeftBehind>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace test
