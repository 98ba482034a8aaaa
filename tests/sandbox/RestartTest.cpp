// The sandbox as a program that is killed and started again, with a client that lives through it.

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "config/tables/buildings.h"
#include "core/module/ModuleMgr.h"
#include "core/settings/ClientSettings.h"
#include "engine/http/Http.h"
#include "net/connection/GameServer.h"
#include "net/connection/NetMgr.h"
#include "net/connection/NetMsgMgr.h"
#include "net/events/NetEventMgr.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/city.h"
#include "protocol/messages/login.h"
#include "protocol/messages/player.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/city/CityFile.h"
#include "sandbox/game/GameHost.h"
#include "support/core/CoreTest.h"
#include "support/core/SandboxProgram.h"
#include "support/engine/BakedContent.h"

#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace sandbox {
namespace {

using engine::HttpMethod;
using engine::HttpRequest;
using QEL::MessageMgr;

using test::SandboxProgram;
using test::SignIn;
using Character = test::SignedInCharacter;

Json Answer(HttpRequest request)
{
    return test::AnswerOf(std::move(request));
}

/// A client of the game server, with the modules of the connection, which outlives the sandbox that it talks to.
class Restart : public test::CoreTest
{
protected:
    Restart()
    {
        using namespace QEL;
        cspb::RegisterTypes();
        ModuleMgr::I().Register(NetMgr::I());
        ModuleMgr::I().Register(GameServer::I());
        ModuleMgr::I().Register(GameTime::I());
        ModuleMgr::I().Register(NetEventMgr::I());
        MessageMgr::RegisterMsg("test", [this](const cspb::LoginAck& ack) { LoginErrors.push_back(ack.errCode); });
        MessageMgr::RegisterMsg("test", [this](const cspb::OnlineCitySceneNtf& scene) {
            Units.clear();
            for (const Ptr<cspb::CityUnitInfo>& unit : scene.units) {
                Units.push_back(unit->unitID);
            }
            HasScene = true;
        });
        MessageMgr::RegisterMsg("test", [this](const cspb::AddCityUnitsNtf& added) {
            for (const Ptr<cspb::CityUnitInfo>& unit : added.units) {
                Units.push_back(unit->unitID);
                Added.push_back(unit->unitID);
            }
        });
    }

    void TearDown() override
    {
        MessageMgr::ResetState();
        MessageMgr::UnregisterAll();
        CoreTest::TearDown();
    }

    /// Connects to the game server at that port, with the key that the client was given first, and logs in there.
    void LogIn(const SandboxProgram& servers, int port)
    {
        const auto result = std::make_shared<std::optional<QEL::SocketError>>();
        QEL::GameServer::I().Connect("127.0.0.1", port, [result](QEL::SocketError error) { *result = error; });
        PumpUntil([&] { return result->has_value(); });
        ASSERT_EQ(*result, QEL::SocketError::Success);

        const Character character = SignIn(servers.Services(), "restarted-device");
        PlayerId = character.Id;
        cspb::LoginReq request;
        request.playerID = character.Id;
        request.accountToken = character.GameToken;
        LoginErrors.clear();
        MessageMgr::Send(request);
        PumpUntil([&] { return !LoginErrors.empty(); });
    }

    const TemporaryFolder Home;
    const std::string Data = Home / "data";
    SandboxProgram Servers{Data};
    int64_t PlayerId = 0;
    std::vector<int> LoginErrors;
    /// The city's units: those of the last scene, and those announced after it.
    std::vector<int64_t> Units;
    /// The units announced since the test last cleared the list, whichever connection brought them.
    std::vector<int64_t> Added;
    bool HasScene = false;
};

TEST_F(Restart, AKilledSandboxComesBackAtItsAddressWithItsKeyAndWithEveryChangeThatItHadAnswered)
{
    Servers.Start();
    const std::string settings = Servers.Settings();
    const int port = Servers.GamePort();
    QEL::GameServer::SetServerKey(QEL::ClientSettings::Load(Path::Combine(Data, "settings.json")).ServerPublicKey);
    LogIn(Servers, port);
    ASSERT_EQ(LoginErrors, std::vector{0});
    PumpUntil([&] { return !Units.empty(); });

    cspb::CreateBuildingReq cabin;
    cabin.info = New<cspb::CreateBuildingInfo>();
    cabin.info->buildingCfgID = XCfg::BuildingIDType::Dwelling;
    cabin.info->pos = New<cspb::Coord>();
    const size_t before = Units.size();
    MessageMgr::Send(cabin);
    PumpUntil([&] { return Units.size() > before; });
    const int64_t built = Units.back();
    Servers.Kill();
    PumpUntil([] { return !QEL::GameServer::I().IsConnected(); });

    Servers.Start();
    EXPECT_EQ(Servers.Settings(), settings) << "the same addresses and key";
    EXPECT_EQ(Servers.GamePort(), port);
    Units.clear();
    LogIn(Servers, port);
    ASSERT_EQ(LoginErrors, std::vector{0});
    PumpUntil([&] { return !Units.empty(); });
    EXPECT_THAT(Units, testing::Contains(built));

    // A city that is lost is not founded again over the account's character.
    Servers.Kill();
    PumpUntil([] { return !QEL::GameServer::I().IsConnected(); });
    const std::string city = Path::Combine(Data, Format("city-{0}.json", PlayerId));
    ASSERT_TRUE(File::Delete(city));
    Servers.Start();
    LogIn(Servers, port);
    EXPECT_THAT(LoginErrors, testing::ElementsAre(testing::Ne(0)));
    EXPECT_FALSE(File::Exists(city));
    Servers.Kill();
    EXPECT_THAT(File::ReadText(Data + ".log"), testing::HasSubstr("was founded but cannot be read"));
}

/// How many times the drill below kills the sandbox; the default keeps the test short.
constexpr const char* kKillRunsVariable = "Q7_SANDBOX_KILL_RUNS";

/// The moments of the drill. Not the game's own source of chance, which the sandbox seeds as it goes.
int Chance(int min, int max)
{
    static std::mt19937 generator{std::random_device()()};
    return std::uniform_int_distribution<int>(min, max - 1)(generator);
}

/// What the sandbox answered while it was killed, as its clients saw it. Written by the thread that asks.
struct Answered
{
    std::mutex Lock;
    /// The character that each device's sign-in got.
    std::map<std::string, int64_t> Characters;
    std::set<int64_t> Mails;
    std::set<std::string> Orders;
};

/// A player who signs new devices in, and as one character sends itself mail and creates orders, until it is told to
/// stop. What fails, as everything does once the sandbox is killed, is not counted.
void AskUntilStopped(const std::string& services, const std::string& prefix, const Character& owner, Answered& answered,
                     const std::stop_token& stop)
{
    for (int n = 0; !stop.stop_requested(); ++n) {
        try {
            const std::string device = Concat(prefix, "-", n);
            const int64_t character = SignIn(services, device).Id;
            const std::scoped_lock lock(answered.Lock);
            answered.Characters[device] = character;
        } catch (const std::exception&) {
        }
        try {
            HttpRequest mail{.Url = services + "/new/mail", .Method = HttpMethod::Post};
            mail.Headers.Set("Authorization", "Bearer " + owner.CharacterToken);
            mail.AddField(
                "payload",
                Json::Object({{"receivers", Json::ArrayOf(std::vector{Json::Object({{"type", 1}, {"id", owner.Id}})})},
                              {"mail", Json::Object({{"base", Json::Object({{"box_id", 4}})},
                                                     {"body", Concat("mail ", prefix, n)}})}})
                    .Dump());
            const Json sent = Answer(mail);
            const std::scoped_lock lock(answered.Lock);
            for (const Json& id : sent.At("nmid_list").AsArray()) {
                answered.Mails.insert(id.AsInt64());
            }
        } catch (const std::exception&) {
        }
        try {
            HttpRequest order{.Url = services + "/clientorder/create", .Method = HttpMethod::Post};
            order.Headers.Set("Authorization", "Bearer " + owner.CharacterToken);
            order.AddField("cp_product", "q7.pearls.chest");
            order.AddField("product_id", "q7.pearls.chest");
            const Json created = Answer(order);
            const std::scoped_lock lock(answered.Lock);
            answered.Orders.insert(created.At("order_id").AsString());
        } catch (const std::exception&) {
        }
    }
}

/// The ids that a character's answer lists under `list`, each by its `field`, or each itself without one.
std::set<std::string> Listed(const std::string& url, const Character& owner, const char* list, const char* field)
{
    HttpRequest request{.Url = url};
    request.Headers.Set("Authorization", "Bearer " + owner.CharacterToken);
    const Json answer = Answer(request);
    std::set<std::string> ids;
    for (const Json& item : answer.At(list).AsArray()) {
        ids.insert(field ? item.At(field).AsString() : item.Dump());
    }
    return ids;
}

TEST_F(Restart, ASandboxKilledAtRandomMomentsKeepsEveryAccountCityMailAndOrderThatItAnswered)
{
    const char* runsText = std::getenv(kKillRunsVariable);
    const int runs = runsText ? Parse<int>(runsText) : 3;
    Servers.Start();
    const int port = Servers.GamePort();
    QEL::GameServer::SetServerKey(QEL::ClientSettings::Load(Path::Combine(Data, "settings.json")).ServerPublicKey);
    Answered answered;
    std::set<int64_t> built;
    std::map<std::string, int64_t> checked;
    int startsAtAnotherAddress = 0;
    const std::string services = Servers.Services();

    for (int run = 0; run <= runs; ++run) {
        // Everything that the last start answered is there, and so is a sample of what the earlier ones answered.
        const Character owner = SignIn(services, "owner");
        std::map<std::string, int64_t> devices;
        {
            const std::scoped_lock lock(answered.Lock);
            devices = answered.Characters;
        }
        for (const auto& [device, character] : devices) {
            if (!checked.contains(device) || Chance(0, 20) == 0) {
                EXPECT_EQ(SignIn(services, device).Id, character) << device << ", run " << run;
                checked[device] = character;
            }
        }
        std::set<std::string> mails;
        for (const int64_t id : answered.Mails) {
            mails.insert(std::to_string(id));
        }
        EXPECT_TRUE(std::ranges::includes(Listed(services + "/mail/nmid", owner, "nmids", nullptr), mails)) << run;
        EXPECT_TRUE(std::ranges::includes(Listed(services + "/unpaid/clientorder", owner, "order_list", "order_id"),
                                          answered.Orders))
            << run;
        Units.clear();
        HasScene = false;
        LogIn(Servers, port);
        ASSERT_EQ(LoginErrors, std::vector{0}) << run;
        // The scene itself, not just any unit: an announcement that the killed sandbox sent may come before it.
        PumpUntil([&] { return HasScene; });
        for (const int64_t unit : built) {
            EXPECT_THAT(Units, testing::Contains(unit)) << "run " << run;
        }
        EXPECT_THAT(File::ReadText(Data + ".log"), testing::Not(testing::HasSubstr("cannot be read"))) << run;
        if (HasFailure() || run == runs) {
            break;
        }

        // Then it is killed at some moment while it answers.
        std::jthread asker(
            [&](const std::stop_token& stop) { AskUntilStopped(services, Concat("r", run), owner, answered, stop); });
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(Chance(50, 1500));
        // New workers, each a unit of the city: a few of them, and the moment of the kill may fall among them.
        for (int worker = 0; worker < 10 && std::chrono::steady_clock::now() < killAt; ++worker) {
            cspb::GMReq recruit;
            recruit.args = {"addworker", "1"};
            const size_t before = Units.size();
            MessageMgr::Send(recruit);
            while (Units.size() == before && std::chrono::steady_clock::now() < killAt) {
                StepFrames(1);
            }
            if (Units.size() > before) {
                built.insert(Units.back());
            }
        }
        std::this_thread::sleep_until(killAt);
        Servers.Kill();
        asker.request_stop();
        asker.join();
        // What the killed sandbox announced and the client had not yet handed on comes now; it was answered too.
        Added.clear();
        PumpUntil([] { return !QEL::GameServer::I().IsConnected() && QEL::NetMsgMgr::MsgQueueCount() == 0; });
        built.insert(Added.begin(), Added.end());
        Servers.Start();
        startsAtAnotherAddress += Servers.Services() == services && Servers.GamePort() == port ? 0 : 1;
    }
    EXPECT_EQ(startsAtAnotherAddress, 0);
    std::cout << "sandbox kills: " << runs << ", accounts answered: " << answered.Characters.size()
              << ", mails: " << answered.Mails.size() << ", orders: " << answered.Orders.size()
              << ", workers: " << built.size() << "\n";
}

/// The sandbox in this process, with a data folder that outlives it.
class SandboxAccounts : public test::CoreTest
{
protected:
    const TemporaryFolder Home;
    const std::string Data = Home / "data";
};

TEST_F(SandboxAccounts, AnAccountThatCannotBeSavedIsRefusedAndSavedOnceTheDiskTakesItAgain)
{
    const Sandbox servers({.DataFolder = Data});
    const std::string file = Path::Combine(Data, "accounts.json");
    // The file cannot be replaced while a folder stands in its place, as on a disk that refuses to write.
    Directory::Create(file);
    test::ExpectError("cannot be saved");
    EXPECT_THROW(SignIn(servers.Http().Url(), "device"), std::runtime_error);
    servers.Game().Tick();
    Directory::Delete(file);
    servers.Game().Tick();
    ASSERT_TRUE(File::Exists(file));

    const Sandbox restarted({.DataFolder = Data});
    EXPECT_EQ(restarted.Get<AccountService>().AccountOf("anonymous:device"),
              servers.Get<AccountService>().AccountOf("anonymous:device"));
    EXPECT_TRUE(restarted.Get<AccountService>().AccountOf("anonymous:device"));
}

TEST_F(SandboxAccounts, ADamagedAccountsFileStopsTheStartAndNoNewCharacterIsGivenAKeptCity)
{
    // Two players with their towns, and the file that knows them.
    std::set<int64_t> founded;
    {
        const Sandbox servers({.DataFolder = Data});
        for (const char* device : {"alice", "bob"}) {
            founded.insert(SignIn(servers.Http().Url(), device).Id);
        }
    }
    for (const int64_t player : founded) {
        File::WriteText(CityPath(Data, player), CityText(CityState{}));
    }
    const std::string file = Path::Combine(Data, "accounts.json");
    const std::string whole = File::ReadText(file);

    struct Damage
    {
        const char* Name;
        std::string Text;
    };
    const std::vector<Damage> damages = {
        {"empty", ""},
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"its last byte cut", whole.substr(0, whole.size() - 1)},
        {"zeros", std::string(whole.size(), '\0')},
        {"random bytes", std::string("\x9c\x01\xf3\x7f{\xe2\x80\x8b\x11")},
        {"an object without its counts", R"({"accounts": []})"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.Name);
        File::WriteText(file, damage.Text);
        try {
            const Sandbox servers({.DataFolder = Data});
            ADD_FAILURE() << "the sandbox started on damaged accounts";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(file + " are damaged, so the sandbox does not start"));
        }
        // The file stays as it was, for whoever mends it.
        EXPECT_EQ(File::ReadText(file), damage.Text);
        EXPECT_FALSE(File::Exists(file + ".broken"));
    }

    // Moved away, as the message says, it leaves the towns to their players: a new character is given none of them.
    File::Move(file, file + ".damaged");
    const Sandbox servers({.DataFolder = Data});
    const int64_t newcomer = SignIn(servers.Http().Url(), "carol").Id;
    EXPECT_GT(newcomer, *founded.rbegin());
    EXPECT_FALSE(File::Exists(CityPath(Data, newcomer)));
}

} // namespace
} // namespace sandbox
