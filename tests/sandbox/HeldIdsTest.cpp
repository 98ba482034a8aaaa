// Every id that the sandbox hands out lies above every id that its files hold, whatever a counter beside them says: a
// counter behind its records, as in a file mended by hand or put back from an older copy, would give a newcomer the
// id of an earlier record, and with it what belongs to that one.

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "engine/http/Http.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/battle/BattleService.h"
#include "sandbox/chat/ChatService.h"
#include "sandbox/city/CityFile.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/mail/MailService.h"
#include "sandbox/worldmap/WorldMapService.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"
#include "support/core/SandboxProgram.h"

#include <algorithm>
#include <functional>
#include <limits>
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
    /// Something that is no count, as a hand may write it.
    Garbage,
};

constexpr const char* kCounters[] = {"below", "equal", "missing", "garbage"};
constexpr Counter kEveryCounter[] = {Counter::Below, Counter::Equal, Counter::Missing, Counter::Garbage};

/// The files of a data folder, by their path in it.
using Files = std::map<std::string, std::string>;

/// The counter's value in each state, a JSON null for "missing".
Json CounterOf(Counter counter, int64_t below, int64_t equal)
{
    switch (counter) {
    case Counter::Below:
        return below;
    case Counter::Equal:
        return equal;
    case Counter::Missing:
        return {};
    case Counter::Garbage:
        break;
    }
    return "1019 or so";
}

Json WithCounter(Json json, const char* name, const Json& counter)
{
    if (!counter.IsNull()) {
        json.Set(name, counter);
    }
    return json;
}

Json Order(const std::string& id, int64_t account, int64_t character)
{
    return Json::Object({{"id", id}, {"account_id", account}, {"character_id", character}, {"state", "created"}});
}

Json Mail(int64_t id)
{
    return Json::Object({{"base", Json::Object({{"nmid", id}, {"box_id", 4}})}, {"brief", "earlier"}});
}

/// An accounts file with these accounts, of counters that are set, or none where a counter is missing: a file
/// without its counters is damaged.
Files Accounts(const Json& lastAccount, const Json& lastCharacter, const Json& accounts = Json::Array())
{
    if (lastAccount.IsNull() || lastCharacter.IsNull()) {
        return {};
    }
    return {
        {"accounts.json",
         Json::Object({{"last_account_id", lastAccount}, {"last_character_id", lastCharacter}, {"accounts", accounts}})
             .Dump()}};
}

/// One earlier player's account with a character.
Json Player(int64_t account, int64_t character)
{
    return Json::Array({Json::Object({
        {"id", account},
        {"name", "anonymous:earlier"},
        {"identities", Json::Array({Json::Object({{"user", "anonymous:earlier"}})})},
        {"characters", Json::Array({Json::Object({{"id", character}, {"server_id", 1}})})},
    })});
}

Files Merged(Files files, const Files& more)
{
    files.insert(more.begin(), more.end());
    return files;
}

std::string SignedInCharacterToken(Sandbox& servers, const std::string& device)
{
    return test::SignIn(servers.Http().Url(), device).CharacterToken;
}

int64_t NewAccount(Sandbox& servers)
{
    test::SignIn(servers.Http().Url(), "newcomer");
    return *servers.Get<AccountService>().AccountOf("anonymous:newcomer");
}

int64_t NewCharacter(Sandbox& servers)
{
    return test::SignIn(servers.Http().Url(), "newcomer").Id;
}

int64_t NewOrder(Sandbox& servers)
{
    engine::HttpRequest create{.Url = servers.Http().Url("/clientorder/create"), .Method = engine::HttpMethod::Post};
    create.Headers.Set("Authorization", "Bearer " + SignedInCharacterToken(servers, "newcomer"));
    create.AddField("provider", "gplay");
    create.AddField("pay_token", "pay-token");
    create.AddField("product_id", "q7.pearls.chest");
    create.AddField("cp_product", "q7.pearls.chest");
    const std::string id = test::AnswerOf(create).Get("order_id").Text();
    return Parse<int64_t>(id.substr(3));
}

int64_t NewMail(Sandbox& servers)
{
    return servers.Get<MailService>().Deliver(1003, {.Subject = "new"});
}

int64_t NewCommand(Sandbox& servers)
{
    const std::string outbox = Path::Combine(servers.DataFolder(), "chat/outbox");
    const std::vector<std::string> before = Directory::GetFiles(outbox, "*.json");
    servers.Get<ChatService>().MakeRoom("new@" + std::string(ChatService::RoomDomain), {});
    for (const std::string& path : Directory::GetFiles(outbox, "*.json")) {
        if (std::ranges::find(before, path) == before.end()) {
            const std::string name = Path::GetFileName(path);
            return Parse<int64_t>(name.substr(0, name.find('.')));
        }
    }
    return 0;
}

/// One file that holds ids of a kind, beside the file that keeps the kind's counter.
struct Holder
{
    const char* Kind;
    const char* Holds;
    /// The file that keeps the kind's counter, and its field; none where the kind has no counter.
    const char* CounterFile;
    const char* CounterField;
    /// The largest id of the kind that the files hold.
    int64_t Held;
    /// The files with the kind's counter at that value, a null for "missing"; none where the holder cannot be so.
    std::function<std::optional<Files>(const Json& counter)> Make;
    /// A new id of the kind, handed out by a sandbox on those files.
    std::function<int64_t(Sandbox&)> Next;
};

const Holder kHolders[] = {
    {"accounts", "the accounts", "accounts.json", "last_account_id", 100009,
     [](const Json& counter) -> std::optional<Files> {
         // Without its counters the file is damaged, as its own test shows.
         return counter.IsNull() ? std::nullopt : std::optional(Accounts(counter, 1000, Player(100009, 1003)));
     },
     NewAccount},
    {"accounts", "the orders", "accounts.json", "last_account_id", 100009,
     [](const Json& counter) -> std::optional<Files> {
         return Merged(Accounts(counter, 1000),
                       {{"pay.json", Json::Object({{"orders", Json::Array({Order("Q7P1", 100009, 1009)})}}).Dump()}});
     },
     NewAccount},
    {"characters", "the accounts", "accounts.json", "last_character_id", 1019,
     [](const Json& counter) -> std::optional<Files> {
         return counter.IsNull() ? std::nullopt : std::optional(Accounts(100003, counter, Player(100003, 1019)));
     },
     NewCharacter},
    {"characters", "a city's file", "accounts.json", "last_character_id", 1019,
     [](const Json& counter) -> std::optional<Files> {
         return Merged(Accounts(100000, counter), {{"city-1019.json", CityText(CityState{})}});
     },
     NewCharacter},
    {"characters", "a city set aside", "accounts.json", "last_character_id", 1019,
     [](const Json& counter) -> std::optional<Files> {
         return Merged(Accounts(100000, counter), {{"city-1019.json.broken", "{"}});
     },
     NewCharacter},
    {"characters", "the mail boxes", "accounts.json", "last_character_id", 1019,
     [](const Json& counter) -> std::optional<Files> {
         return Merged(
             Accounts(100000, counter),
             {{"mail.json",
               Json::Object({{"last_id", 1}, {"boxes", Json::Array({Json::Object({{"character", 1019}})})}}).Dump()}});
     },
     NewCharacter},
    {"characters", "the orders", "accounts.json", "last_character_id", 1019,
     [](const Json& counter) -> std::optional<Files> {
         return Merged(Accounts(100000, counter),
                       {{"pay.json", Json::Object({{"orders", Json::Array({Order("Q7P1", 100003, 1019)})}}).Dump()}});
     },
     NewCharacter},
    {"characters", "the uploaded files", "accounts.json", "last_character_id", 1019,
     [](const Json& counter) -> std::optional<Files> {
         return Merged(Accounts(100000, counter), {{"files/q7/1019/permanent/avatar", "a picture"}});
     },
     NewCharacter},
    {"characters", "the chat server's accounts", "accounts.json", "last_character_id", 1019,
     [](const Json& counter) -> std::optional<Files> {
         return Merged(Accounts(100000, counter),
                       {{"chat/store/chat%2eq7%2etest/roster/gateway2%7cq7%7c1019.dat", "return {};"}});
     },
     NewCharacter},
    {"orders", "the orders", "pay.json", "last_order", 12,
     [](const Json& counter) -> std::optional<Files> {
         const Json orders =
             Json::Object({{"orders", Json::Array({Order("Q7P5", 100003, 1003), Order("Q7P12", 100003, 1003)})}});
         return Files{{"pay.json", WithCounter(orders, "last_order", counter).Dump()}};
     },
     NewOrder},
    {"mails", "a box's mails", "mail.json", "last_id", 13,
     [](const Json& counter) -> std::optional<Files> {
         const Json box = Json::Object({{"character", 1003}, {"mails", Json::Array({Mail(7), Mail(13)})}});
         return Files{
             {"mail.json", WithCounter(Json::Object({{"boxes", Json::Array({box})}}), "last_id", counter).Dump()}};
     },
     NewMail},
    {"mails", "the mails taken away and copied in", "mail.json", "last_id", 13,
     [](const Json& counter) -> std::optional<Files> {
         const Json box =
             Json::Object({{"character", 1003}, {"copied", Json::Array({11})}, {"lost", Json::Array({13})}});
         return Files{
             {"mail.json", WithCounter(Json::Object({{"boxes", Json::Array({box})}}), "last_id", counter).Dump()}};
     },
     NewMail},
    {"mails", "the groups' mails", "mail.json", "last_id", 13,
     [](const Json& counter) -> std::optional<Files> {
         const Json group = Json::Object({{"id", 1}, {"mails", Json::Array({Mail(9), Mail(13)})}});
         return Files{
             {"mail.json", WithCounter(Json::Object({{"groups", Json::Array({group})}}), "last_id", counter).Dump()}};
     },
     NewMail},
    {"a city's units", "the city's file", nullptr, nullptr, 1110,
     [](const Json& counter) -> std::optional<Files> {
         // A count that is no number sets the city aside, as its own test shows.
         if (!counter.IsNull() && !counter.IsInteger()) {
             return std::nullopt;
         }
         CityState city;
         city.Buildings.push_back({.Id = 1050});
         city.Workers.push_back({.Id = 1060});
         city.Spots.push_back({.Id = 1070, .Refugees = {Worker{.Id = 1075}}});
         city.Groups.push_back({.Id = 1080, .Points = {GatherPoint{.Id = 1085}}});
         city.Buffs.push_back({.Id = 1090});
         city.Delegations.push_back({.Id = 1100, .Asker = Worker{.Id = 1060}});
         city.Storm.StoryId = 1110;
         Json json = Json::Parse(CityText(city));
         json.Remove("LastId");
         return Files{{"city-1003.json", WithCounter(json, "LastId", counter).Dump()}};
     },
     [](Sandbox& servers) { return LoadCity(CityPath(servers.DataFolder(), 1003))->LastId + 1; }},
    {"the chat server's commands", "the commands left unread", nullptr, nullptr, 7,
     [](const Json& counter) -> std::optional<Files> {
         if (!counter.IsNull()) {
             return std::nullopt;
         }
         return Files{{"chat/outbox/00000003.json", R"({"kind": "room"})"},
                      {"chat/outbox/00000007.json", R"({"kind": "room"})"},
                      // Neither the sandbox's nor a number that the next names may take.
                      {"chat/outbox/123456789.json", R"({"kind": "room"})"},
                      {"chat/outbox/notes.json", "{}"}};
     },
     NewCommand},
};

void Put(const std::string& data, const Files& files)
{
    for (const auto& [name, text] : files) {
        const std::string path = Path::Combine(data, name);
        Directory::Create(Path::GetDirectoryName(path));
        File::WriteText(path, text);
    }
}

/// What a start on the files says when it stops; empty when the sandbox starts.
std::string StopOf(const std::string& data)
{
    try {
        const Sandbox servers({.DataFolder = data});
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

class HeldIds : public test::CoreTest
{};

TEST_F(HeldIds, EachKindOfIdStartsAboveEveryIdThatEachFileHoldsWhateverTheirCounterSays)
{
    for (const Holder& holder : kHolders) {
        for (const Counter counter : kEveryCounter) {
            const Json value = CounterOf(counter, holder.Held / 2, holder.Held);
            const std::optional<Files> files = holder.Make(value);
            if (!files) {
                continue;
            }
            SCOPED_TRACE(Format("{0} held by {1}, counter {2}", holder.Kind, holder.Holds,
                                kCounters[static_cast<int>(counter)]));
            const TemporaryFolder home;
            const std::string data = home / "data";
            Put(data, *files);
            if (counter == Counter::Garbage) {
                // A count that a hand wrote wrong is named, with its file and its value, and left as it stands.
                EXPECT_THAT(StopOf(data),
                            testing::HasSubstr(Format("{0} holds {1} as {2}", Path::Combine(data, holder.CounterFile),
                                                      value.Dump(), holder.CounterField)));
            } else {
                Sandbox servers({.DataFolder = data});
                EXPECT_GT(holder.Next(servers), holder.Held);
            }
            // What the files held stays as it was, until a change of the sandbox's own writes them again.
            for (const auto& [name, text] : *files) {
                if (name.starts_with("chat/outbox/") || counter == Counter::Garbage) {
                    EXPECT_EQ(File::ReadText(Path::Combine(data, name)), text) << name;
                }
            }
        }
    }
}

/// A field of a file that holds an id, with "@" where the id stands.
struct IdField
{
    const char* File;
    const char* Field;
    const char* Text;
    /// Values that are no id of the kind beyond those that are no id of any kind.
    std::vector<const char*> AlsoWrong;
};

// Read as 0, or cut to another number, an id that a hand wrote wrong would be no id or another record's, and a
// counter would start below the records again.
TEST_F(HeldIds, AnIdOrCountThatIsNoWholeNumberOfItsKindStopsTheStartNamingTheFileTheFieldAndTheValue)
{
    const auto [firstOnMap, lastOnMap] = WorldMapService::OtherPlayers();
    const std::string character = std::to_string(BattleService::BotId);
    const std::string onMap = std::to_string((firstOnMap + lastOnMap) / 2);
    const std::vector<const char*> characters = {"2147483648", character.c_str(), onMap.c_str()};
    const IdField fields[] = {
        {"accounts.json",
         "accounts[0].id",
         R"({"last_account_id": 1, "last_character_id": 1, "accounts": [{"id": @, "characters": []}]})",
         {}},
        {"accounts.json", "accounts[1].characters[0].id",
         R"({"last_account_id": 1, "last_character_id": 1, "accounts": [{"id": 100001}, )"
         R"({"id": 100002, "characters": [{"id": @}]}]})",
         characters},
        {"pay.json",
         "orders[0].id",
         R"({"orders": [{"id": @, "account_id": 100001, "character_id": 1001}]})",
         {R"("Q7Pabc")", R"("Q7P-5")", R"("Q7P05")", R"("Q7P")", R"("order 5")", "5"}},
        {"pay.json",
         "orders[0].account_id",
         R"({"orders": [{"id": "Q7P1", "account_id": @, "character_id": 1001}]})",
         {}},
        {"pay.json", "orders[0].character_id",
         R"({"orders": [{"id": "Q7P1", "account_id": 100001, "character_id": @}]})", characters},
        {"mail.json", "boxes[0].character", R"({"boxes": [{"character": @}]})", characters},
        {"mail.json",
         "boxes[0].mails[1].base.nmid",
         R"({"boxes": [{"character": 1001, "mails": [{"base": {"nmid": 3}}, {"base": {"nmid": @}}]}]})",
         {}},
        {"mail.json", "boxes[0].lost[0]", R"({"boxes": [{"character": 1001, "lost": [@]}]})", {}},
        {"mail.json", "boxes[0].copied[0]", R"({"boxes": [{"character": 1001, "copied": [@]}]})", {}},
        {"mail.json",
         "groups[0].mails[0].base.nmid",
         R"({"groups": [{"id": 1, "mails": [{"base": {"nmid": @}}]}]})",
         {}},
    };
    const std::vector<const char*> noId = {R"("1003")", R"("abc")", "-3", "0", "1003.5", "true", "null", "[7]"};
    for (const IdField& field : fields) {
        std::vector<const char*> wrong = noId;
        wrong.insert(wrong.end(), field.AlsoWrong.begin(), field.AlsoWrong.end());
        for (const char* value : wrong) {
            if (std::string_view(field.Field) == "orders[0].id" && std::string_view(value) == R"("1003")") {
                continue;
            }
            SCOPED_TRACE(Format("{0} {1} = {2}", field.File, field.Field, value));
            const TemporaryFolder home;
            const std::string data = home / "data";
            std::string text = field.Text;
            text.replace(text.find('@'), 1, value);
            Put(data, {{field.File, text}});
            EXPECT_THAT(StopOf(data),
                        testing::HasSubstr(Format("{0} holds {1} as {2}, which", Path::Combine(data, field.File),
                                                  Json::Parse(value).Dump(), field.Field)));
            EXPECT_EQ(File::ReadText(Path::Combine(data, field.File)), text);
        }
    }
    // A count may say 0, or nothing, but not less, nor something else.
    const std::pair<const char*, const char*> counts[] = {{"accounts.json", "last_account_id"},
                                                          {"accounts.json", "last_character_id"},
                                                          {"pay.json", "last_order"},
                                                          {"mail.json", "last_id"}};
    for (const auto& [file, count] : counts) {
        for (const char* value : {R"("5")", R"("abc")", "-1", "2.5", "false", "{}"}) {
            SCOPED_TRACE(Format("{0} {1} = {2}", file, count, value));
            const TemporaryFolder home;
            const std::string data = home / "data";
            Json json = Json::Object({{"last_account_id", 0}, {"last_character_id", 0}, {"accounts", Json::Array()}});
            json.Set(count, Json::Parse(value));
            Put(data, {{file, json.Dump()}});
            EXPECT_THAT(StopOf(data),
                        testing::HasSubstr(Format("{0} holds {1} as {2}, which", Path::Combine(data, file),
                                                  Json::Parse(value).Dump(), count)));
        }
    }
}

// The bot and the owners of the world map's sample cities meet the player in the same messages as players do.
TEST_F(HeldIds, ACharacterTakesNoIdThatTheBotOrTheWorldMapsSamplePlayersHave)
{
    const auto [firstOnMap, lastOnMap] = WorldMapService::OtherPlayers();
    ASSERT_LE(firstOnMap, lastOnMap);
    const std::pair<int64_t, int64_t> cases[] = {
        {BattleService::BotId - 1, BattleService::BotId + 1},
        {firstOnMap - 1, lastOnMap + 1},
        {(firstOnMap + lastOnMap) / 2, lastOnMap + 1},
    };
    for (const auto& [counter, expected] : cases) {
        SCOPED_TRACE(counter);
        const TemporaryFolder home;
        const std::string data = home / "data";
        Put(data, Accounts(100000, counter));
        Sandbox servers({.DataFolder = data});
        EXPECT_EQ(NewCharacter(servers), expected);
    }
    // A city, a box or an upload of such an id is no player's: it changes no counter and stops no start.
    const TemporaryFolder home;
    const std::string data = home / "data";
    Put(data, {{"files/q7/" + std::to_string(BattleService::BotId) + "/permanent/avatar", "a picture"},
               {"files/q7/01042/permanent/avatar", "a picture"},
               {"files/q7/99999999999/permanent/avatar", "a picture"},
               {"city-5000000000.json", "{}"},
               {"city-0999.json", "{}"}});
    Sandbox servers({.DataFolder = data});
    EXPECT_EQ(NewCharacter(servers), 1001);
}

// A file that holds ids and does not read leaves them unknown: gone on, the sandbox would write over what the file
// held at its first save and hand out the ids of its records again. The ports and keys, made anew, would no longer be
// those that the clients were given.
TEST_F(HeldIds, AFileThatDoesNotReadStopsTheStartAndIsLeftAsItWas)
{
    const std::pair<const char*, std::string> files[] = {
        {"accounts", Accounts(100003, 1003, Player(100003, 1003)).at("accounts.json")},
        {"orders", Json::Object({{"last_order", 5}, {"orders", Json::Array({Order("Q7P5", 100003, 1003)})}}).Dump()},
        {"mails",
         Json::Object(
             {{"last_id", 7},
              {"boxes", Json::Array({Json::Object({{"character", 1003}, {"mails", Json::Array({Mail(7)})}})})}})
             .Dump()},
        {"ports and keys", Json::Object({{"game_port", 0}, {"http_port", 0}}).Dump()},
    };
    const std::map<std::string, std::string> names = {{"accounts", "accounts.json"},
                                                      {"orders", "pay.json"},
                                                      {"mails", "mail.json"},
                                                      {"ports and keys", "server.json"}};
    for (const auto& [kind, whole] : files) {
        for (const std::string& damaged :
             {std::string(), whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
              std::string(whole.size(), '\0'), std::string("\x9c\x01\xf3\x7f{\xe2\x80\x8b\x11"), std::string("[]")}) {
            SCOPED_TRACE(std::string(kind) + ", " + std::to_string(damaged.size()) + " bytes");
            const TemporaryFolder home;
            const std::string data = home / "data";
            const std::string path = Path::Combine(data, names.at(kind));
            Put(data, {{names.at(kind), damaged}});
            EXPECT_THAT(StopOf(data), testing::HasSubstr("The " + std::string(kind) + " in " + path +
                                                         " are damaged, so the sandbox does not start"));
            EXPECT_EQ(File::ReadText(path), damaged);
        }
    }
}

// A box for an id that is no whole number from 1 would be saved, and stop the next start; one for an id that no
// account has would push the count of characters past it.
TEST_F(HeldIds, AMailToAnIdThatIsNoCharactersReachesNobodyAndMovesNoCount)
{
    const TemporaryFolder home;
    const std::string data = home / "data";
    {
        Sandbox servers({.DataFolder = data});
        const test::SignedInCharacter sender = test::SignIn(servers.Http().Url(), "sender");
        engine::HttpRequest mail{.Url = servers.Http().Url("/new/mail"), .Method = engine::HttpMethod::Post};
        mail.Headers.Set("Authorization", "Bearer " + sender.CharacterToken);
        Json receivers = Json::Array();
        // The largest of them would have used up every character id at the next start.
        for (const Json& id :
             {Json(0), Json(-4), Json("abc"), Json(std::numeric_limits<int32_t>::max()), Json(1777), Json(sender.Id)}) {
            receivers.Add(Json::Object({{"type", 1}, {"id", id}}));
        }
        mail.AddField("payload", Json::Object({{"receivers", receivers},
                                               {"mail", Json::Object({{"base", Json::Object({{"box_id", 4}})}})}})
                                     .Dump());
        EXPECT_EQ(test::AnswerOf(mail).Get("nmid_list").Size(), 1U);
    }
    Sandbox servers({.DataFolder = data});
    EXPECT_EQ(NewCharacter(servers), 1002);
}

// A city keeps its own count: an id that came from no count would let the count start below the city's units. The
// city is set aside, and its player refused, as for any other damage.
TEST_F(HeldIds, ACityThatHoldsAnIdThatIsNoWholeNumberFromZeroIsSetAsideAsDamaged)
{
    test::ExpectError("is damaged");
    for (const char* text :
         {R"({"LastId": -5})", R"({"LastId": "1200"})", R"({"Buildings": [{"Id": -3}]})",
          R"({"Buildings": [{"Id": "7"}]})", R"({"Workers": [{"Id": 2.5}]})", R"({"Storm": {"StoryId": -1}})"}) {
        SCOPED_TRACE(text);
        const TemporaryFolder home;
        const std::string path = home / "city-1003.json";
        File::WriteText(path, text);
        EXPECT_FALSE(LoadCity(path));
        EXPECT_EQ(File::ReadText(path + ".broken"), text);
    }
}

} // namespace
} // namespace sandbox
