// Every id that the sandbox hands out lies above every id that its files hold, whatever a counter beside them says: a
// counter behind its records, as in a file mended by hand or put back from an older copy, would give a newcomer the
// id of an earlier record, and with it what belongs to that one.

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/text/Parse.h"
#include "engine/http/Http.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/chat/ChatService.h"
#include "sandbox/city/CityFile.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/mail/MailService.h"
#include "support/core/CoreTest.h"
#include "support/core/SandboxProgram.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace sandbox {
namespace {

/// What the counter that a file keeps beside the ids says.
enum class Counter
{
    Below,
    Equal,
    Missing,
};

constexpr const char* kCounters[] = {"below", "equal", "missing"};

/// The files of a data folder, by their path in it, and the ids of one kind that they hold.
struct Held
{
    std::map<std::string, std::string> Files;
    std::vector<int64_t> Ids;
};

struct Kind
{
    const char* Name;
    /// The files with the kind's counter in that state; none where no file keeps a counter of the kind.
    std::function<std::optional<Held>(Counter)> Make;
    /// A new id of the kind, handed out by a sandbox on those files.
    std::function<int64_t(Sandbox&)> Next;
};

/// The counter's value in each state, or a JSON null for "missing".
Json CounterOf(Counter counter, int64_t below, int64_t equal)
{
    return counter == Counter::Below ? Json(below) : counter == Counter::Equal ? Json(equal) : Json();
}

Json WithCounter(Json json, const char* name, const Json& counter)
{
    if (!counter.IsNull()) {
        json.Set(name, counter);
    }
    return json;
}

/// An accounts file of one earlier player, account 100003 with character 1003; "missing" has no accounts file.
std::map<std::string, std::string> Accounts(Counter counter, int64_t lastAccount, int64_t lastCharacter)
{
    if (counter == Counter::Missing) {
        return {};
    }
    const Json player = Json::Object({
        {"id", 100003},
        {"name", "anonymous:earlier"},
        {"identities", Json::Array({Json::Object({{"user", "anonymous:earlier"}})})},
        {"characters", Json::Array({Json::Object({{"id", 1003}, {"server_id", 1}})})},
    });
    return {{"accounts.json", Json::Object({{"last_account_id", lastAccount},
                                            {"last_character_id", lastCharacter},
                                            {"accounts", Json::Array({player})}})
                                  .Dump()}};
}

Json Order(const std::string& id, int64_t account, int64_t character)
{
    return Json::Object({{"id", id}, {"account_id", account}, {"character_id", character}, {"state", "created"}});
}

Json Mail(int64_t id)
{
    return Json::Object({{"base", Json::Object({{"nmid", id}, {"box_id", 4}})}, {"brief", "earlier"}});
}

std::string SignedInCharacterToken(Sandbox& servers, const std::string& device)
{
    return test::SignIn(servers.Http().Url(), device).CharacterToken;
}

const Kind kKinds[] = {
    {"accounts",
     [](Counter counter) -> std::optional<Held> {
         Held held{Accounts(counter, counter == Counter::Below ? 100000 : 100009, 1003), {100009}};
         if (counter != Counter::Missing) {
             held.Ids.push_back(100003);
         }
         held.Files["pay.json"] = Json::Object({{"orders", Json::Array({Order("Q7P1", 100009, 1009)})}}).Dump();
         return held;
     },
     [](Sandbox& servers) {
         test::SignIn(servers.Http().Url(), "newcomer");
         return *servers.Get<AccountService>().AccountOf("anonymous:newcomer");
     }},
    {"characters",
     [](Counter counter) -> std::optional<Held> {
         Held held{
             Accounts(counter, counter == Counter::Below ? 100000 : 100003, counter == Counter::Below ? 1000 : 1019),
             {1007, 1011, 1013, 1017, 1019}};
         if (counter != Counter::Missing) {
             held.Ids.push_back(1003);
         }
         held.Files["city-1007.json"] = CityText(CityState{});
         held.Files["mail.json"] =
             Json::Object({{"last_id", 1}, {"boxes", Json::Array({Json::Object({{"character", 1011}})})}}).Dump();
         held.Files["pay.json"] = Json::Object({{"orders", Json::Array({Order("Q7P1", 100003, 1013)})}}).Dump();
         held.Files["files/q7/1017/permanent/avatar"] = "a picture";
         held.Files["chat/store/chat%2eq7%2etest/roster/gateway2%7cq7%7c1019.dat"] = "return {};";
         return held;
     },
     [](Sandbox& servers) { return test::SignIn(servers.Http().Url(), "newcomer").Id; }},
    {"orders",
     [](Counter counter) -> std::optional<Held> {
         const Json orders =
             Json::Object({{"orders", Json::Array({Order("Q7P5", 100003, 1003), Order("Q7P12", 100003, 1003)})}});
         return Held{{{"pay.json", WithCounter(orders, "last_order", CounterOf(counter, 3, 12)).Dump()}}, {5, 12}};
     },
     [](Sandbox& servers) {
         engine::HttpRequest create{.Url = servers.Http().Url("/clientorder/create"),
                                    .Method = engine::HttpMethod::Post};
         create.Headers.Set("Authorization", "Bearer " + SignedInCharacterToken(servers, "newcomer"));
         create.AddField("provider", "gplay");
         create.AddField("pay_token", "pay-token");
         create.AddField("product_id", "q7.pearls.chest");
         create.AddField("cp_product", "q7.pearls.chest");
         const std::string id = test::AnswerOf(create).Get("order_id").Text();
         return Parse<int64_t>(id.substr(3));
     }},
    {"mails",
     [](Counter counter) -> std::optional<Held> {
         const Json box = Json::Object({{"character", 1003},
                                        {"mails", Json::Array({Mail(7)})},
                                        {"copied", Json::Array({11})},
                                        {"lost", Json::Array({13})}});
         const Json group = Json::Object({{"id", 1}, {"mails", Json::Array({Mail(9)})}});
         const Json mail = Json::Object({{"boxes", Json::Array({box})}, {"groups", Json::Array({group})}});
         return Held{{{"mail.json", WithCounter(mail, "last_id", CounterOf(counter, 2, 13)).Dump()}}, {7, 9, 11, 13}};
     },
     [](Sandbox& servers) { return servers.Get<MailService>().Deliver(1003, {.Subject = "new"}); }},
    {"a city's units",
     [](Counter counter) -> std::optional<Held> {
         CityState city;
         city.Buildings.push_back({.Id = 1050});
         city.Workers.push_back({.Id = 1060});
         city.Spots.push_back({.Id = 1070, .Refugees = {Worker{.Id = 1075}}});
         city.Groups.push_back({.Id = 1080, .Points = {GatherPoint{.Id = 1085}}});
         city.Buffs.push_back({.Id = 1090});
         city.Delegations.push_back({.Id = 1100, .Asker = Worker{.Id = 1060}});
         city.Storm.StoryId = 1110;
         city.LastId = counter == Counter::Below ? 1000 : 1110;
         Json json = Json::Parse(CityText(city));
         if (counter == Counter::Missing) {
             json.Remove("LastId");
         }
         return Held{{{"city-1003.json", json.Dump()}}, {1050, 1060, 1070, 1075, 1080, 1085, 1090, 1100, 1110}};
     },
     [](Sandbox& servers) { return LoadCity(CityPath(servers.DataFolder(), 1003))->LastId + 1; }},
    {"the chat server's commands",
     [](Counter counter) -> std::optional<Held> {
         if (counter != Counter::Missing) {
             return std::nullopt;
         }
         return Held{{{"chat/outbox/00000003.json", R"({"kind": "room"})"},
                      {"chat/outbox/00000007.json", R"({"kind": "room"})"}},
                     {3, 7}};
     },
     [](Sandbox& servers) {
         const std::string outbox = Path::Combine(servers.DataFolder(), "chat/outbox");
         const std::vector<std::string> before = Directory::GetFiles(outbox, "*.json");
         servers.Get<ChatService>().MakeRoom("new@" + std::string(ChatService::RoomDomain), {});
         for (const std::string& path : Directory::GetFiles(outbox, "*.json")) {
             if (std::ranges::find(before, path) == before.end()) {
                 const std::string name = Path::GetFileName(path);
                 return Parse<int64_t>(name.substr(0, name.find('.')));
             }
         }
         return int64_t{0};
     }},
};

class HeldIds : public test::CoreTest
{};

TEST_F(HeldIds, EachKindOfIdStartsAboveEveryIdThatTheFilesHoldWhateverTheirCounterSays)
{
    for (const Kind& kind : kKinds) {
        for (const Counter counter : {Counter::Below, Counter::Equal, Counter::Missing}) {
            const std::optional<Held> held = kind.Make(counter);
            if (!held) {
                continue;
            }
            SCOPED_TRACE(std::string(kind.Name) + ", counter " + kCounters[static_cast<int>(counter)]);
            const TemporaryFolder home;
            const std::string data = home / "data";
            for (const auto& [name, text] : held->Files) {
                const std::string path = Path::Combine(data, name);
                Directory::Create(Path::GetDirectoryName(path));
                File::WriteText(path, text);
            }
            Sandbox servers({.DataFolder = data});
            const int64_t next = kind.Next(servers);
            EXPECT_GT(next, *std::ranges::max_element(held->Ids));
            // What the files held stays as it was.
            for (const auto& [name, text] : held->Files) {
                if (name.starts_with("chat/outbox/")) {
                    EXPECT_EQ(File::ReadText(Path::Combine(data, name)), text) << name;
                }
            }
        }
    }
}

// A file that holds ids and does not read leaves them unknown: gone on, the sandbox would write over what the file
// held at its first save and hand out the ids of its records again.
TEST_F(HeldIds, AFileOfIdsThatDoesNotReadStopsTheStartAndIsLeftAsItWas)
{
    const std::pair<const char*, std::string> files[] = {
        {"accounts", Accounts(Counter::Equal, 100003, 1003).at("accounts.json")},
        {"orders", Json::Object({{"last_order", 5}, {"orders", Json::Array({Order("Q7P5", 100003, 1003)})}}).Dump()},
        {"mails",
         Json::Object(
             {{"last_id", 7},
              {"boxes", Json::Array({Json::Object({{"character", 1003}, {"mails", Json::Array({Mail(7)})}})})}})
             .Dump()},
    };
    const std::map<std::string, std::string> names = {
        {"accounts", "accounts.json"}, {"orders", "pay.json"}, {"mails", "mail.json"}};
    for (const auto& [kind, whole] : files) {
        for (const std::string& damaged :
             {std::string(), whole.substr(0, whole.size() / 2), std::string("\x9c\x01\xf3\x7f{\xe2\x80\x8b\x11")}) {
            SCOPED_TRACE(std::string(kind) + ", " + std::to_string(damaged.size()) + " bytes");
            const TemporaryFolder home;
            const std::string data = home / "data";
            Directory::Create(data);
            const std::string path = Path::Combine(data, names.at(kind));
            File::WriteText(path, damaged);
            try {
                const Sandbox servers({.DataFolder = data});
                ADD_FAILURE() << "the sandbox started";
            } catch (const std::runtime_error& error) {
                EXPECT_THAT(error.what(), testing::HasSubstr("The " + std::string(kind) + " in " + path +
                                                             " are damaged, so the sandbox does not start"));
            }
            EXPECT_EQ(File::ReadText(path), damaged);
        }
    }
}

} // namespace
} // namespace sandbox
