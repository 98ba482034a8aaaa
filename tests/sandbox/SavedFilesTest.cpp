// Every file that the sandbox keeps is written whole: a kill at any moment of a save leaves the file as it was before
// the save or as the save made it, never a part, and the next start reads it back whole, with nothing of what it
// answered lost or given twice.

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "engine/http/Http.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/chat/ChatService.h"
#include "sandbox/city/CityFile.h"
#include "sandbox/files/FileService.h"
#include "sandbox/files/SavedFile.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/mail/MailService.h"
#include "sandbox/services/PayService.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/GoneWriter.h"
#include "support/core/CoreTest.h"
#include "support/core/SandboxProgram.h"

#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sandbox {
namespace {

/// The files of a data folder, by their path in it.
using Files = std::map<std::string, std::string>;

Files Snapshot(const std::string& data)
{
    Files files;
    for (const std::string& path : Directory::GetFiles(data, "*", Directory::Search::Recursive)) {
        files[path.substr(data.size() + 1)] = File::ReadText(path);
    }
    return files;
}

void PutOnly(const std::string& data, const Files& files)
{
    Directory::Delete(data);
    for (const auto& [name, text] : files) {
        const std::string path = Path::Combine(data, name);
        Directory::Create(Path::GetDirectoryName(path));
        File::WriteText(path, text);
    }
}

std::string CharacterToken(Sandbox& servers)
{
    return test::SignIn(servers.Http().Url(), "keeper").CharacterToken;
}

/// A file that the sandbox keeps, and what its clients see of it.
struct Kept
{
    const char* Name;
    /// A change that the sandbox saves, the n-th; the first makes the file.
    std::function<void(Sandbox&, int n)> Change;
    /// What the sandbox's clients are given of the file's records, as one text.
    std::function<std::string(Sandbox&)> Seen;
    /// The file whose rename shows a change to the clients; the others that a change writes stand before it, or
    /// after it in `Then`.
    std::function<std::string(Sandbox&)> File;
    std::vector<std::string> Then = {};
};

const Kept kKept[] = {
    {"the accounts", [](Sandbox& servers, int n) { test::SignIn(servers.Http().Url(), Format("device-{0}", n)); },
     [](Sandbox& servers) {
         std::string seen;
         AccountService& accounts = servers.Get<AccountService>();
         for (int n = 0; n < 4; ++n) {
             if (const std::optional<int64_t> account = accounts.AccountOf(Format("anonymous:device-{0}", n))) {
                 seen += Format("{0} {1}: {2}; ", n, *account, accounts.CharactersOf(*account).at(0));
             }
         }
         return seen;
     },
     [](Sandbox&) { return std::string("accounts.json"); }},
    {"the orders",
     [](Sandbox& servers, int n) {
         engine::HttpRequest create{.Url = servers.Http().Url("/clientorder/create"),
                                    .Method = engine::HttpMethod::Post};
         create.Headers.Set("Authorization", "Bearer " + CharacterToken(servers));
         create.AddField("pay_token", Format("pay-{0}", n));
         create.AddField("product_id", "q7.pearls.chest");
         create.AddField("cp_product", "q7.pearls.chest");
         test::AnswerOf(create);
     },
     [](Sandbox& servers) {
         std::string seen;
         for (const PayService::Order& order : servers.Get<PayService>().Orders()) {
             seen += order.Id + " " + order.PayToken + "; ";
         }
         return seen;
     },
     [](Sandbox&) { return std::string("pay.json"); }},
    {"the mails",
     [](Sandbox& servers, int n) { servers.Get<MailService>().Deliver(1001, {.Subject = Format("mail {0}", n)}); },
     [](Sandbox& servers) {
         std::string seen;
         for (const MailService::Mail& mail : servers.Get<MailService>().Mails(1001)) {
             seen += Format("{0} {1}; ", mail.Id, mail.Subject);
         }
         return seen;
     },
     [](Sandbox&) { return std::string("mail.json"); }},
    {"a city",
     [](Sandbox& servers, int n) {
         const std::string path = CityPath(servers.DataFolder(), 1001);
         CityState city = LoadCity(path).value_or(CityState{});
         city.Buildings.push_back({.Id = city.LastId + 1, .Kind = n});
         city.LastId += 1;
         SavedFile(path, File::TryReadText(path).value_or("")).Write(CityText(city));
     },
     [](Sandbox& servers) {
         const std::optional<CityState> city = LoadCity(CityPath(servers.DataFolder(), 1001));
         return city ? CityText(*city) : std::string("none");
     },
     [](Sandbox&) { return std::string("city-1001.json"); }},
    {"an uploaded picture and what describes it",
     [](Sandbox& servers, int n) {
         engine::HttpRequest upload{.Url = servers.Http().Url("/upload/permanent?client_id=q7:1"),
                                    .Method = engine::HttpMethod::Post};
         upload.Headers.Set("Authorization", "Bearer " + CharacterToken(servers));
         upload.AddField("file_type", "1");
         const std::string picture = Format("picture {0} ", n) + std::string(200, 'x');
         upload.AddFile("file", AsBytes(std::string_view(picture)), "a.png", n % 2 ? "image/png" : "image/jpeg");
         test::AnswerOf(upload);
     },
     [](Sandbox& servers) {
         const std::string key = Format("q7/{0}/permanent/avatar", test::SignIn(servers.Http().Url(), "keeper").Id);
         return servers.Get<FileService>().Stored(key).value_or("none");
     },
     [](Sandbox& servers) {
         return Format("files/q7/{0}/permanent/avatar", test::SignIn(servers.Http().Url(), "keeper").Id);
     },
     {".meta"}},
    {"a command to the chat server",
     [](Sandbox& servers, int n) {
         servers.Get<ChatService>().MakeRoom(Format("room{0}@", n) + ChatService::RoomDomain, {});
     },
     [](Sandbox& servers) {
         std::string seen;
         for (const std::string& path : Directory::GetFiles(Path::Combine(servers.DataFolder(), "chat/outbox"), "*")) {
             seen += Path::GetFileName(path) + " " + File::ReadText(path) + "; ";
         }
         return seen;
     },
     [](Sandbox&) { return std::string("chat/outbox/00000002.json"); }},
};

/// Where a save stands when it is killed.
enum class Moment
{
    BeforeItsTemporaryFile,
    WithPartOfItsTemporaryFile,
    WithAllOfItsTemporaryFile,
    /// Renamed; so are the files before it.
    Renamed,
    /// Renamed, and the file that it writes next has part of its temporary file.
    RenamedWithPartOfTheNext,
};

constexpr const char* kMoments[] = {"before its temporary file", "with part of its temporary file",
                                    "with all of its temporary file", "renamed",
                                    "renamed, with part of the next file's temporary file"};

/// The folder as a kill leaves it at that moment of the save that made `after` of `before`; none where the moment is
/// not one of this save.
std::optional<Files> KilledAt(Moment moment, const Files& before, const Files& after, const std::string& file,
                              const std::vector<std::string>& then, pid_t gone)
{
    Files left = before;
    const auto partOf = [&](const std::string& name) { return after.at(name).substr(0, after.at(name).size() / 2); };
    const std::string temporary = Format("{0}.{1}.tmp", file, gone);
    switch (moment) {
    case Moment::BeforeItsTemporaryFile:
        break;
    case Moment::WithPartOfItsTemporaryFile:
        left[temporary] = partOf(file);
        break;
    case Moment::WithAllOfItsTemporaryFile:
        left[temporary] = after.at(file);
        break;
    case Moment::Renamed:
        left[file] = after.at(file);
        break;
    case Moment::RenamedWithPartOfTheNext:
        if (then.empty()) {
            return std::nullopt;
        }
        left[file] = after.at(file);
        left[Format("{0}{1}.{2}.tmp", file, then.front(), gone)] = partOf(file + then.front());
        break;
    }
    return left;
}

class SavedFiles : public test::CoreTest
{};

TEST_F(SavedFiles, AKillAtAnyMomentOfASaveLeavesTheFileAsItWasOrAsTheSaveMadeItAndTheNextStartReadsItWhole)
{
    const pid_t gone = test::GoneWriter();
    for (const Kept& kept : kKept) {
        const TemporaryFolder home;
        const std::string data = home / "data";
        Files before;
        Files after;
        std::string seenBefore;
        std::string seenAfter;
        std::string file;
        {
            Sandbox servers({.DataFolder = data});
            kept.Change(servers, 1);
            seenBefore = kept.Seen(servers);
            before = Snapshot(data);
            kept.Change(servers, 2);
            seenAfter = kept.Seen(servers);
            file = kept.File(servers);
            after = Snapshot(data);
        }
        ASSERT_NE(seenBefore, seenAfter) << kept.Name;
        for (int m = 0; m <= static_cast<int>(Moment::RenamedWithPartOfTheNext); ++m) {
            const auto moment = static_cast<Moment>(m);
            const std::optional<Files> left = KilledAt(moment, before, after, file, kept.Then, gone);
            if (!left) {
                continue;
            }
            SCOPED_TRACE(Format("{0}, killed {1}", kept.Name, kMoments[m]));
            PutOnly(data, *left);
            std::string seenLater;
            {
                Sandbox servers({.DataFolder = data});
                EXPECT_EQ(kept.Seen(servers), m >= static_cast<int>(Moment::Renamed) ? seenAfter : seenBefore);
                // What the kill left goes, and the next save is whole: a start after it sees every change.
                EXPECT_THAT(Directory::GetFiles(data, "*.tmp", Directory::Search::Recursive), testing::IsEmpty());
                kept.Change(servers, 3);
                seenLater = kept.Seen(servers);
            }
            Sandbox servers({.DataFolder = data});
            EXPECT_EQ(kept.Seen(servers), seenLater);
            for (const auto& [name, text] : Snapshot(data)) {
                if (name.ends_with(".json") && !name.starts_with("chat/")) {
                    EXPECT_TRUE(Json::TryParse(text)) << name;
                }
            }
        }
    }
}

/// A change that a route of the sandbox saves in a file, and what shows it after a restart.
struct Saving
{
    const char* File;
    /// Makes the change through the route, and gives the answer's status.
    std::function<int(Sandbox&, const test::SignedInCharacter&)> Change;
    std::function<std::string(Sandbox&, const test::SignedInCharacter&)> Seen;
};

const Saving kSavings[] = {
    {"accounts.json",
     [](Sandbox& servers, const test::SignedInCharacter&) {
         engine::HttpRequest login{.Url = servers.Http().Url("/authorize/anonymous"),
                                   .Method = engine::HttpMethod::Post};
         login.AddField("client_id", "q7:test");
         login.AddField("user", "another-device");
         login.AddField("password", "secret");
         return engine::Http::SendBlocking(login).StatusCode;
     },
     [](Sandbox& servers, const test::SignedInCharacter&) {
         return Format("{0}", servers.Get<AccountService>().AccountOf("anonymous:another-device").value_or(0));
     }},
    {"pay.json",
     [](Sandbox& servers, const test::SignedInCharacter& keeper) {
         engine::HttpRequest create{.Url = servers.Http().Url("/clientorder/create"),
                                    .Method = engine::HttpMethod::Post};
         create.Headers.Set("Authorization", "Bearer " + keeper.CharacterToken);
         create.AddField("product_id", "q7.pearls.chest");
         create.AddField("cp_product", "q7.pearls.chest");
         return engine::Http::SendBlocking(create).StatusCode;
     },
     [](Sandbox& servers, const test::SignedInCharacter&) {
         return Format("{0}", servers.Get<PayService>().Orders().size());
     }},
    {"mail.json",
     [](Sandbox& servers, const test::SignedInCharacter& keeper) {
         engine::HttpRequest mail{.Url = servers.Http().Url("/new/mail"), .Method = engine::HttpMethod::Post};
         mail.Headers.Set("Authorization", "Bearer " + keeper.CharacterToken);
         mail.AddField(
             "payload",
             Json::Object({{"receivers", Json::Array({Json::Object({{"type", 1}, {"id", keeper.Id}})})},
                           {"mail", Json::Object({{"base", Json::Object({{"box_id", 4}})}, {"body", "kept"}})}})
                 .Dump());
         return engine::Http::SendBlocking(mail).StatusCode;
     },
     [](Sandbox& servers, const test::SignedInCharacter& keeper) {
         return Format("{0}", servers.Get<MailService>().Mails(static_cast<int32_t>(keeper.Id)).size());
     }},
};

// Answered as done, a change that the disk refused would be lost with the next kill.
TEST_F(SavedFiles, AChangeThatTheDiskRefusesIsAnsweredAsNotSavedAndSavedOnceTheDiskTakesItAgain)
{
    test::ExpectError("cannot be saved");
    for (const Saving& saving : kSavings) {
        SCOPED_TRACE(saving.File);
        const TemporaryFolder home;
        const std::string data = home / "data";
        const std::string file = Path::Combine(data, saving.File);
        std::string seen;
        {
            Sandbox servers({.DataFolder = data});
            const test::SignedInCharacter keeper = test::SignIn(servers.Http().Url(), "keeper");
            const std::string before = saving.Seen(servers, keeper);
            // The file cannot be replaced while a folder stands in its place, as on a disk that refuses to write.
            File::Delete(file);
            Directory::Create(file);
            EXPECT_EQ(saving.Change(servers, keeper), 503);
            servers.Game().Tick();
            Directory::Delete(file);
            servers.Game().Tick();
            ASSERT_TRUE(File::Exists(file));
            seen = saving.Seen(servers, keeper);
            EXPECT_NE(seen, before);
        }
        Sandbox restarted({.DataFolder = data});
        EXPECT_EQ(saving.Seen(restarted, test::SignIn(restarted.Http().Url(), "keeper")), seen);
    }
}

} // namespace
} // namespace sandbox
