#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/log/Log.h"
#include "engine/platform/Folders.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/services/CollectorService.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/device/Foundation.h"
#include "sdk/proxies/AMLoginProxy.h"
#include "sdk/users/SdkUserTable.h"
#include "sdk/util/GlobalUtil.h"
#include "support/sdk/SdkTest.h"

#include <mutex>

namespace ZUB {
namespace {

using sandbox::AccountService;
using sandbox::HttpFault;
using testing::ElementsAre;
using testing::IsSupersetOf;

/// The game's side of an automatic log-in, which keeps what it is told.
class GameSide final : public Object, public IAuthCallBack
{
public:
    Task<std::string> FilterCharacter(std::vector<CharacterStruct> characters) override
    {
        Offered = characters;
        co_return Choice;
    }
    void OnSuccess(const std::string& data) override
    {
        Success = data;
        ++Answers;
    }
    void OnCancel() override
    {
        Cancelled = true;
        ++Answers;
    }
    void OnFail(AuthV3CallbackCode code, const std::string& message) override
    {
        Failure = code;
        FailureMessage = message;
        ++Answers;
    }

    std::string Choice;
    std::vector<CharacterStruct> Offered;
    std::optional<std::string> Success;
    std::optional<AuthV3CallbackCode> Failure;
    std::string FailureMessage;
    bool Cancelled = false;
    int Answers = 0;
};

class Accounts : public test::SdkTest
{
protected:
    Accounts() { StartSdk(); }

    AccountService& Service() { return Box.Get<AccountService>(); }

    Ptr<GameSide> AutoLogin(Login::Platform platform = Login::Platform::Default)
    {
        const Ptr<GameSide> game = New<GameSide>();
        SDKAuth::AutoLogin({.Udid = Foundation::GetUDID()}, platform, game);
        SettleRequests();
        return game;
    }

    /// What the gateway's authorisation of the character answered.
    Json LoggedIn()
    {
        const Ptr<GameSide> game = AutoLogin();
        EXPECT_EQ(game->Answers, 1);
        if (!game->Success) {
            ADD_FAILURE() << "no log-in: " << game->FailureMessage;
            return {};
        }
        return Json::Parse(*game->Success);
    }

    std::string DeviceAccount() { return "anonymous:" + Foundation::GetUDID() + "@q7"; }
};

TEST_F(Accounts, AFreshProfileLogsInAnonymouslyAndASecondStartReusesTheStoredPair)
{
    Box.Http().ClearJournal();
    const Json first = LoggedIn();
    EXPECT_THAT(Requests(), IsSupersetOf({"POST /authorize/anonymous", "POST /authorize",
                                          "GET /characters/query/or/create", "POST /authorize/character"}));
    std::vector<std::string> road;
    for (const std::string& request : Requests()) {
        if (request != "GET /sdklog/config" && request != "POST /sdklog/batchupload") {
            road.push_back(request);
        }
    }
    EXPECT_THAT(road, ElementsAre("POST /authorize/anonymous", "POST /authorize", "GET /characters/query/or/create",
                                  "POST /authorize/character"));
    ASSERT_EQ(Box.Http().Journal("/authorize").size(), 1U);
    const sandbox::Request authorize = Box.Http().Journal("/authorize").front();
    EXPECT_EQ(authorize.Form.at("user"), DeviceAccount());
    EXPECT_EQ(authorize.Form.at("password"), "907318");

    const std::optional<int64_t> account = Service().AccountOf(DeviceAccount());
    ASSERT_TRUE(account);
    const std::vector<int32_t> characters = Service().CharactersOf(*account);
    ASSERT_EQ(characters.size(), 1U);
    EXPECT_EQ(Hub().CharacterInfo.CharacterId, std::to_string(characters[0]));
    EXPECT_TRUE(Service().IsGameToken(first.Get("access_token").Text(), characters[0]));
    EXPECT_EQ(SdkUserTable::Ins().GetLastInfo()->LoginType, static_cast<int>(Login::Platform::Anonymous));

    RestartSdk();
    Box.Http().ClearJournal();
    const Json second = LoggedIn();
    EXPECT_TRUE(Box.Http().Journal("/authorize/anonymous").empty());
    EXPECT_EQ(Box.Http().Journal("/authorize").size(), 1U);
    EXPECT_EQ(Hub().CharacterInfo.CharacterId, std::to_string(characters[0]));
    EXPECT_EQ(Service().CharactersOf(*account).size(), 1U);
    EXPECT_NE(second.Get("access_token").Text(), first.Get("access_token").Text());
}

TEST_F(Accounts, NoPasswordOrTokenIsLeftInTheClearInLogsRecordsOrFiles)
{
    std::mutex mutex;
    std::string lines;
    const base::LogListener listener([&](const base::LogMessage& message) {
        const std::scoped_lock lock(mutex);
        lines.append(message.Text).append("\n");
    });
    Box.Get<sandbox::CollectorService>().Enable(true, true);
    const Json answer = LoggedIn();
    const std::vector<std::string> secrets{"907318", Hub().AccountToken(), GlobalUtil::sCharacterJwtToken,
                                           answer.Get("access_token").Text(), answer.Get("id_token").Text()};
    RestartSdk();
    SettleRequests();

    std::string records;
    for (const Json& record : Box.Get<sandbox::CollectorService>().BatchRecords()) {
        records += record.Dump();
    }
    for (const Json& event : Box.Get<sandbox::CollectorService>().Events()) {
        records += event.Dump();
    }
    EXPECT_FALSE(records.empty());
    const std::scoped_lock lock(mutex);
    EXPECT_NE(lines.find("PrivateAuthorize do post finished"), std::string::npos);
    std::vector<std::string> files = Directory::GetFiles(Folders::Persistent(), "*", Directory::Search::Recursive);
    EXPECT_FALSE(files.empty());
    for (const std::string& secret : secrets) {
        ASSERT_GE(secret.size(), 6U);
        EXPECT_EQ(lines.find(secret), std::string::npos) << secret;
        EXPECT_EQ(Log.Count(secret), 0) << secret;
        EXPECT_EQ(records.find(secret), std::string::npos) << secret;
        for (const std::string& file : files) {
            EXPECT_EQ(ToText(File::ReadBytes(file)).find(secret), std::string::npos) << secret << " in " << file;
        }
    }
}

} // namespace
} // namespace ZUB
