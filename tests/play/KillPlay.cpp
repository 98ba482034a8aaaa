// The whole client as a process that is killed at random moments of its play and started again on the same profile.

#include "base/crypto/Hash.h"
#include "base/crypto/SecureRandom.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/object/Object.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "boot/app/ClientStart.h"
#include "core/module/ModuleMgr.h"
#include "core/settings/ClientSettings.h"
#include "engine/assets/SceneLoader.h"
#include "engine/host/Screen.h"
#include "engine/http/Http.h"
#include "engine/java/Java.h"
#include "engine/loop/Lifecycle.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/text/Text.h"
#include "net/messages/MessageMgr.h"
#include "online/entrance/Entrance.h"
#include "online/pay/LPay.h"
#include "online/platform/PlatformInfo.h"
#include "sandbox/ClientSettingsFor.h"
#include "sandbox/Sandbox.h"
#include "sandbox/city/CityService.h"
#include "sandbox/city/rules/Guides.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/mail/MailService.h"
#include "sandbox/services/PayService.h"
#include "script/startup/BootMessage.h"
#include "sdk/android/DesktopPayChannels.h"
#include "sdk/android/DesktopPlayStore.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/mail/MailCacheManager.h"
#include "sdk/mail/SDKMail.h"
#include "sdk/mail/SDKMailImplement.h"
#include "sdk/pay/PayFiles.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/GlobalUtil.h"
#include "support/assets/OneFilePatch.h"
#include "support/base/BlockUntil.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/TestChild.h"
#include "support/engine/BakedContent.h"
#include "support/engine/EngineTest.h"
#include "support/engine/ScopedFolders.h"
#include "support/online/PayHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

namespace test {
namespace {

/// Where the parent keeps what its client processes share: the settings, the store's key and state, the profile.
constexpr const char* kFolderVariable = "Q7_CLIENT_KILL_FOLDER";
/// "work" for a client that plays until it is killed, "check" for the last start, which only checks and ends.
constexpr const char* kModeVariable = "Q7_CLIENT_KILL_MODE";
/// How many clients are killed; the default keeps the test short.
constexpr const char* kRunsVariable = "Q7_CLIENT_KILL_RUNS";
/// The preference that the play counts up and saves, over all of its starts.
constexpr const char* kMark = "kill.mark";
constexpr const char* kChest = "q7.pearls.chest";
constexpr const char* kPatchedAsset = "Assets/Q7/Res/Config/QualityConfig.asset";
/// Which files of the profile hold JSON, by the start of their name.
constexpr const char* kJsonFiles[] = {"preferences.json", "settings.json"};

/// The moments and choices of the drill. Not the game's own source, which the game and the sandbox seed as they go.
int Chance(int min, int max)
{
    static std::mt19937 generator{std::random_device()()};
    return std::uniform_int_distribution<int>(min, max - 1)(generator);
}

std::string In(const std::string& folder, const char* name)
{
    return base::Path::Combine(folder, name);
}

/// One client process, which prints its lines after "kill:".
class Client : public TestChild
{
public:
    Client(const std::string& folder, const std::string& mode)
        : TestChild("ClientKillChild.*",
                    {std::string(kFolderVariable) + "=" + folder, std::string(kModeVariable) + "=" + mode}, "kill:")
    {}

    /// The words after "name " of every kept line that begins with it.
    std::vector<std::vector<std::string>> All(const std::string& name) const
    {
        std::vector<std::vector<std::string>> found;
        for (const std::string& line : Lines) {
            if (line.starts_with(name + " ")) {
                found.push_back(base::Split(line.substr(name.size() + 1), ' '));
            }
        }
        return found;
    }
};

/// The servers, in this process, on their own clock: a thread ticks them as the sandbox's program does.
class Servers
{
public:
    explicit Servers(const std::string& data) : Box({.DataFolder = data, .ContentFolder = WholeContentFolder()})
    {
        // A new city has played the tutorial already.
        Box.Get<sandbox::CityService>().OnFounded = [](sandbox::City& city) { sandbox::guides::SkipAll(city); };
        m_Ticks = std::jthread([this](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                Box.Game().Tick();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }

    sandbox::Sandbox Box;

private:
    std::jthread m_Ticks;
};

/// What the finished and the begun saves of the counted preference tell the next start to find.
struct SavedMark
{
    /// The last save that returned.
    int Finished = 0;
    /// The last save that began; the kill may have taken it on its way.
    int Begun = 0;

    void Learn(const Client& client)
    {
        for (const std::vector<std::string>& words : client.All("saving")) {
            Begun = base::Parse<int>(words.at(0));
        }
        for (const std::vector<std::string>& words : client.All("saved")) {
            Finished = base::Parse<int>(words.at(0));
        }
    }
};

/// What the kills met and what the checks saw, for the summary line.
struct Tally
{
    int Kills = 0;
    std::map<std::string, int> Moments;
    int Checks = 0;
    int MarksInFlight = 0;
    int Purchases = 0;
    /// Clients that something else killed before their checks.
    int KilledFromOutside = 0;
    /// Starts that found their preferences damaged or gone, each killed in its boot.
    int Damaged = 0;
};

/// Where in its play the client was when it was killed.
std::string MomentOf(const Client& client)
{
    static const char* const kSteps[] = {"bought", "buying", "working", "settled", "mail-synced", "in-city", "checked"};
    for (const char* step : kSteps) {
        for (const std::string& line : client.Lines) {
            if (line.starts_with(step)) {
                return step;
            }
        }
    }
    return "before its checks";
}

/// What the test did to the preferences before a start: nothing, or a damage that their copy must mend.
enum class Damage
{
    None,
    CutInHalf,
    Deleted,
};

/// Damages the preferences file as a phone's disk may, and tells what it did; nothing where there is no file yet.
Damage DamagePreferences(const std::string& profile, int run)
{
    const std::string path = In(profile, "preferences.json");
    const std::optional<std::string> text = base::File::TryReadText(path);
    if (!text) {
        return Damage::None;
    }
    if (run / 3 % 2 == 0) {
        base::File::Delete(path);
        return Damage::Deleted;
    }
    base::File::WriteText(path, text->substr(0, text->size() / 2));
    return Damage::CutInHalf;
}

/// The checks of a start, before it has touched anything: every file reads, and the counted preference is what the last
/// finished save left, or what the save that the kill met was writing. A start whose preferences the test damaged
/// finds them as it left them, and reads the mark from their copy.
void ExpectSoundStart(const Client& client, const SavedMark& mark, Damage damage, int run, Tally& tally)
{
    EXPECT_EQ(client.Figure("torn-preferences"), damage == Damage::CutInHalf ? 1 : 0) << run;
    EXPECT_EQ(client.Figure("unreadable-mail"), 0) << run;
    EXPECT_EQ(client.Figure("torn-pay"), 0) << run;
    EXPECT_EQ(client.Figure("torn-patch"), 0) << run;
    EXPECT_EQ(client.Figure("unreadable-json"), damage == Damage::CutInHalf ? 1 : 0) << run << "\n" << client.Output;
    const int found = damage == Damage::None ? client.Figure("mark") : client.Figure("loaded");
    EXPECT_GE(found, mark.Finished) << "a save that had returned is lost, run " << run;
    EXPECT_LE(found, std::max(mark.Finished, mark.Begun)) << run;
    tally.MarksInFlight += found != mark.Finished ? 1 : 0;
}

/// The checks of a start that has reached the city and settled: it runs the newest patch, whose file is whole; its
/// mail cache holds what the server keeps, in the server's boxes with its read flags; and every purchase that the
/// store took has been honoured once, none twice.
void ExpectSettled(const Client& client, sandbox::Sandbox& box, const QEL::AssetSystem::FileInfo& patch,
                   const std::string& version, int run, Tally& tally)
{
    ++tally.Checks;
    const std::vector<std::vector<std::string>> patched = client.All("patch");
    ASSERT_EQ(patched.size(), 1U) << run;
    EXPECT_EQ(patched.front().at(0), version) << run;
    EXPECT_EQ(patched.front().at(1), patch.Hash) << run;

    const int32_t character = client.Figure("character");
    std::map<int64_t, std::pair<int32_t, int32_t>> cached;
    for (const std::vector<std::string>& words : client.All("cached")) {
        cached[base::Parse<int64_t>(words.at(0))] = {base::Parse<int32_t>(words.at(1)),
                                                     base::Parse<int32_t>(words.at(2))};
    }
    std::set<int64_t> kept;
    for (const sandbox::MailService::Mail& mail : box.Get<sandbox::MailService>().Mails(character)) {
        kept.insert(mail.Id);
        const auto found = cached.find(mail.Id);
        ASSERT_NE(found, cached.end()) << "mail " << mail.Id << " in box " << mail.Box << ", run " << run;
        EXPECT_EQ(found->second.first, mail.Box) << "mail " << mail.Id << ", run " << run;
        EXPECT_EQ(found->second.second & 1, mail.Flags & 1) << "mail " << mail.Id << ", run " << run;
    }
    for (const auto& [id, boxAndFlags] : cached) {
        EXPECT_TRUE(kept.contains(id)) << "mail " << id << " that the server dropped, run " << run;
    }
    EXPECT_EQ(client.Figure("still-in-doubt"), 0) << run;

    EXPECT_EQ(client.Figure("unverified"), 0) << "a purchase waits, run " << run;
    int honoured = 0;
    for (const sandbox::PayService::Order& order : box.Get<sandbox::PayService>().Orders()) {
        EXPECT_LE(order.Honours, 1) << order.Id;
        honoured += order.State == "honoured" ? 1 : 0;
    }
    EXPECT_EQ(honoured, client.Figure("consumed")) << "orders honoured against purchases consumed, run " << run;
    tally.Purchases = honoured;
}

/// Each run adds a patch, with one changed bundle, and a few mails; then a client plays and is killed, either in its
/// boot (a third of the runs) or while it saves preferences, changes mail and buys.
TEST(ClientKills, AClientKilledAtAnyMomentStartsAgainOnItsProfileWithNothingLostAndNothingTornReadAsValid)
{
    const base::TemporaryFolder folder;
    const ScopedFolders installation(WholeContentFolder());
    Servers servers(In(folder.Root(), "sandbox"));
    sandbox::Sandbox& box = servers.Box;
    sandbox::ClientSettingsFor(box).Save(In(folder.Root(), "settings.json"));
    base::File::WriteText(In(folder.Root(), "store.key"), box.Get<sandbox::PayService>().StoreKey());
    base::File::WriteText(In(folder.Root(), "pay.token"), "pay-token-" + base::NewGuidDigits());
    const char* runsText = std::getenv(kRunsVariable);
    int runs = runsText ? base::Parse<int>(runsText) : 3;
    const std::string go = In(folder.Root(), "go");
    const char* const variants[] = {"Low", "Medium", "High"};

    SavedMark mark;
    Tally tally;
    std::string previous;
    int32_t character = 0;
    for (int run = 0; run <= runs; ++run) {
        const bool isLast = run == runs;
        const std::string version = std::to_string(run + 1);
        const QEL::AssetSystem::FileInfo patch = MakeOneFilePatch(
            base::Path::Combine(box.DataFolder(), "patch", version), kPatchedAsset,
            [&](engine::Data& fields) { fields.Set("defaultVariant", engine::Data(variants[run % 3])); });
        if (run >= 2) {
            base::Directory::Delete(base::Path::Combine(box.DataFolder(), "patch", std::to_string(run - 1)));
        }
        for (int i = 0; character != 0 && i < 4; ++i) {
            box.Get<sandbox::MailService>().Deliver(character,
                                                    {.Box = 4, .Subject = "run " + version, .Body = R"({"items":[]})"});
        }
        base::File::WriteText(In(folder.Root(), "patch.hash"), patch.Hash);
        base::File::Delete(go);

        // Every third start finds its preferences damaged or gone and is killed in its boot, from right after it read
        // them: what it restored must be on the disk by then.
        const Damage damage =
            !isLast && run % 3 == 1 ? DamagePreferences(In(folder.Root(), "profile"), run) : Damage::None;
        tally.Damaged += damage != Damage::None ? 1 : 0;
        Client client(folder.Root(), isLast ? "check" : "work");
        if (!client.WaitFor("checked")) {
            // Killed from outside before it began, as the system kills a process when memory runs short: one kill
            // more, whose start the next one checks. Any other end is the client's own.
            const int end = client.Kill();
            ASSERT_EQ(end, -SIGKILL) << "the client came to no checks, run " << run << "\n" << client.Output;
            ++tally.KilledFromOutside;
            runs += isLast ? 1 : 0;
            continue;
        }
        ASSERT_TRUE(client.WaitFor("loaded")) << run << "\n" << client.Output;
        ExpectSoundStart(client, mark, damage, run, tally);
        // The first start plays, so that the second, the first that finds its preferences damaged, has a mark and a
        // character to keep.
        const bool inBoot = damage != Damage::None || (run > 0 && !isLast && Chance(0, 3) == 0);
        // A start that is not killed in its boot settles, however long a busy machine makes it take.
        const bool settled =
            client.WaitFor("settled", inBoot ? std::chrono::milliseconds(Chance(0, 8'000)) : kHangLimit);
        ASSERT_TRUE(settled || inBoot) << "the client did not settle, run " << run << "\n" << client.Output;
        if (settled) {
            ExpectSettled(client, box, patch, version, run, tally);
            EXPECT_TRUE(character == 0 || client.Figure("character") == character) << "a new character, run " << run;
            character = client.Figure("character");
            if (isLast) {
                ASSERT_TRUE(client.WaitFor("done")) << client.Output;
                EXPECT_EQ(client.Wait(), 0) << client.Output;
            } else if (!inBoot) {
                base::File::WriteText(go, "");
                ASSERT_TRUE(client.WaitFor("working")) << run << "\n" << client.Output;
                std::this_thread::sleep_for(std::chrono::microseconds(Chance(0, 4'000'000)));
            }
        }
        if (!isLast) {
            EXPECT_EQ(client.Kill(), -SIGKILL) << "the client ended before its kill, run " << run << "\n"
                                               << client.Output;
            ++tally.Kills;
            // What it printed up to its end; no line begins with a line break.
            client.WaitFor("\n");
            tally.Moments[MomentOf(client)]++;
        }
        mark.Learn(client);
        for (const std::vector<std::string>& error : client.All("error")) {
            const std::string text = base::Join(" ", error);
            if (damage == Damage::None || !text.starts_with("The preferences in")) {
                ADD_FAILURE() << "run " << run << ": " << text;
            }
        }
        if (HasFailure()) {
            std::cout << "the start before:\n" << previous << "the start that failed:\n" << client.Output;
            break;
        }
        previous = std::move(client.Output);
    }
    std::cout << "client kills: " << tally.Kills << ", checked in the city: " << tally.Checks
              << ", starts that found the save which the kill met: " << tally.MarksInFlight
              << ", orders honoured: " << tally.Purchases << ", the last mark: " << mark.Finished
              << ", killed from outside before their checks: " << tally.KilledFromOutside
              << ", starts that found their preferences damaged or gone: " << tally.Damaged << "\n";
    for (const auto& [moment, count] : tally.Moments) {
        std::cout << "client kills after \"" << moment << "\": " << count << "\n";
    }
}

/// The client process of the test above; it does nothing when it runs by itself. Its frames keep to the machine's
/// clock, since the servers do.
class ClientKillChild : public EngineTest
{
protected:
    static void Say(const std::string& line) { std::cout << "kill:" << line << std::endl; }

    ClientKillChild() { engine::Screen::SetSize(443, 960); }

    void TearDown() override
    {
        QEL::LPay::I().Reset();
        engine::Http::AbortAll();
        QEL::ModuleMgr::I().CleanAll();
        QEL::MessageMgr::ResetState();
        engine::Preferences::Save();
        EngineTest::TearDown();
        engine::Folders::Set({});
    }

    void Frame()
    {
        engine::Java::Flush();
        std::this_thread::sleep_until(m_LastFrame + std::chrono::milliseconds(20));
        m_LastFrame = std::chrono::steady_clock::now();
        Step(kFrame);
    }

    /// Plays until the condition holds, for what the servers, the parent and the client's threads do: as long as only
    /// a hang takes on the machine's clock, to which the frames keep.
    void PlayUntil(const std::function<bool()>& condition)
    {
        for (const HangDeadline limit; !condition();) {
            if (limit.HasPassed()) {
                const base::Ref<Q7::ScriptCore::BootMessage> message = Q7::ScriptCore::BootMessage::I();
                throw std::runtime_error("the client did not come to the awaited state in time" +
                                         (message && message->IsShown() && message->content
                                              ? "; it shows " + message->content->GetText()
                                              : std::string()));
            }
            Frame();
        }
    }

    /// Frames in which no time passes, until no request is under way and the Java side is quiet.
    void Settle()
    {
        for (int round = 0; round < 12; ++round) {
            PumpUntil([] { return engine::Http::PendingCount() == 0; });
            engine::Java::Flush();
            Step(0);
        }
    }

    /// Reads the profile's files with the client's own readers, before anything of the client has touched them.
    static void CheckProfile(const std::string& profile)
    {
        const std::string preferences = In(profile, "preferences.json");
        const std::optional<std::string> text = base::File::TryReadText(preferences);
        const std::optional<base::Json> values = text ? base::Json::TryParse(*text) : std::nullopt;
        Say("torn-preferences " + std::to_string(text && !(values && values->IsObject()) ? 1 : 0));
        Say("mark " + std::to_string(values && values->IsObject() ? values->Get(kMark).IntOr(0) : 0));

        int unreadable = 0;
        int json = 0;
        int tornPatch = 0;
        for (const std::string& path : base::Directory::GetFiles(profile, "*", base::Directory::Search::Recursive)) {
            const std::string name = base::Path::GetFileName(path);
            const auto reads = [&path](auto parse) { return static_cast<bool>(parse(base::File::ReadText(path))); };
            if (name == ZUB::MailCacheManager::MailIDListCacheKey) {
                unreadable += reads(ZUB::MailCacheManager::ParseMailIDList) ? 0 : 1;
            } else if (name == ZUB::MailCacheManager::MailBoxCacheKey) {
                unreadable += reads(ZUB::MailCacheManager::ParseBoxMap) ? 0 : 1;
            } else if (name.starts_with("mail_") && base::TryParse<int64_t>(name.substr(5))) {
                unreadable += reads(ZUB::MailCacheManager::ParseMail) ? 0 : 1;
            } else if (base::Path::GetFileName(base::Path::GetDirectoryName(path)) == "files" && name.size() == 32) {
                // The patch's cache keeps each file under the hash of its bytes.
                tornPatch += base::Md5HexOfFile(path) == name ? 0 : 1;
            } else if (std::ranges::find(kJsonFiles, name) != std::end(kJsonFiles) &&
                       !base::Json::TryParse(base::File::ReadText(path))) {
                Say("unreadable " + path);
                ++json;
            }
        }
        Say("unreadable-mail " + std::to_string(unreadable));
        Say("unreadable-json " + std::to_string(json));
        Say("torn-patch " + std::to_string(tornPatch));

        const auto torn = [](const std::string& path) {
            const std::optional<std::string> file = base::File::TryReadText(path);
            return file && !ZUB::PayFiles::ParsePayments(*file) && !ZUB::PayFiles::ParseOrders(*file);
        };
        Say("torn-pay " + std::to_string(int(torn(ZUB::GlobalUtil::sGplayCompletePaymentPath())) +
                                         int(torn(ZUB::GlobalUtil::sPayOrderListPath()))));
        Say("checked");
    }

    /// The patch that the boot installed, and the hash of its changed bundle as the profile's cache holds it.
    static void TellPatch(const std::string& hash)
    {
        const std::string path = base::Path::Combine(engine::Folders::Persistent(), "patch", "files", hash);
        Say("patch " + QEL::Entrance::InstalledPatchName() + " " +
            (base::File::Exists(path) ? base::Md5HexOfFile(path) : std::string("none")));
    }

    /// Starts the mail service as the game's side does after the character's log-in, and waits for its sync.
    void StartMail()
    {
        int syncs = 0;
        ZUB::SDKMail::Init(
            ZUB::SDKCore::ClientId(), nullptr, {}, true, [](bool, const std::string&, const auto&) {},
            [&syncs] { ++syncs; }, [](bool, int, const std::string&, const auto&) {});
        PlayUntil([&syncs] { return syncs > 0; });
        Settle();
        for (int frame = 0; frame < 25; ++frame) {
            Frame();
        }
        Settle();
        const ZUB::MailCacheManager::BoxMap boxes = ZUB::MailCacheManager::LoadBoxMailIDList();
        for (const auto& [boxId, entries] : boxes) {
            for (const ZUB::MailCacheManager::BoxMailEntry& entry : entries) {
                const std::vector<base::Ptr<ZUB::MailData>> mails =
                    ZUB::MailCacheManager::LoadMails({entry.MailId}, boxId);
                if (!mails.empty()) {
                    Say("cached " + std::to_string(entry.MailId) + " " + std::to_string(boxId) + " " +
                        std::to_string(mails.front()->Base->Flags));
                }
            }
        }
        Say("still-in-doubt " + std::to_string(ZUB::MailCacheManager::UnsettledMoves().size()));
        Say("mail-synced");
    }

    /// Starts the pay glue with the desktop's store, whose state outlives the process; the start verifies what a
    /// kill left unverified.
    void StartPay(const std::string& folder)
    {
        ZUB::DesktopPlayStore& store = ZUB::DesktopPlayStore::Install();
        store.Reset();
        const std::string key = base::File::ReadText(In(folder, "store.key"));
        ZUB::DesktopPayChannels::I().Reset();
        ZUB::DesktopPayChannels::I().SetSigningKey(key);
        store.SetProducts(PayHost::StoreProducts());
        store.SetSigningKey(key);
        store.SetStateFile(In(folder, "store.json"));
        QEL::PlatformInfo::I().ClientID = ZUB::SDKCore::ClientId();
        QEL::PlatformInfo::I().PayToken = base::File::ReadText(In(folder, "pay.token"));
        QEL::LPay::I().DoInitSDK();
        for (int frame = 0; frame < 50; ++frame) {
            Frame();
        }
        Settle();
        const auto cached = ZUB::PayFiles::ReadPayments(ZUB::GlobalUtil::sGplayCompletePaymentPath());
        Say("unverified " + std::to_string((cached ? cached->size() : 0) + store.Owned().size()));
        Say("consumed " + std::to_string(store.Consumed().size()));
    }

    /// Saves preferences, reads, moves, fetches and deletes mail, and buys once, until it is killed.
    void Work()
    {
        int mark = engine::Preferences::GetInt(kMark);
        const int buyAt = Chance(0, 150);
        for (int frame = 0; frame < 3000; ++frame) {
            if (frame % 4 == 0) {
                Say("saving " + std::to_string(mark + 1));
                engine::Preferences::SetInt(kMark, ++mark);
                engine::Preferences::Save();
                Say("saved " + std::to_string(mark));
            }
            if (frame % 5 == 0) {
                ChangeMail();
            }
            if (frame == buyAt) {
                Say("buying");
                QEL::LPay::I().BuyItem("shop", kChest, [](bool done) { Say(done ? "bought" : "not-bought"); });
            }
            Frame();
        }
        Say("done");
    }

    static void ChangeMail()
    {
        const std::vector<int64_t> ids = ZUB::MailCacheManager::LoadAllBoxMailIDList();
        if (ids.empty()) {
            return;
        }
        const int64_t id = ids.at(static_cast<size_t>(Chance(0, static_cast<int>(ids.size()))));
        switch (Chance(0, 4)) {
        case 0:
            ZUB::SDKMail::ReadMail(std::to_string(id), nullptr, true);
            break;
        case 1:
            ZUB::SDKMail::MoveMail(std::to_string(id), std::to_string(Chance(1, 7)), nullptr, {}, 0);
            break;
        case 2:
            ZUB::SDKMail::GetMailContent(id, nullptr);
            break;
        default:
            ZUB::SDKMail::DeleteMail("", std::to_string(id), nullptr, true);
            break;
        }
    }

private:
    std::chrono::steady_clock::time_point m_LastFrame = std::chrono::steady_clock::now();
};

TEST_F(ClientKillChild, PlaysOrChecksAsTheKillTestAsks)
{
    const char* folder = std::getenv(kFolderVariable);
    if (!folder) {
        GTEST_SKIP() << "only as a client of the kill test";
    }
    const base::LogListener errors(
        [](const base::LogMessage& message) {
            if (message.IsError()) {
                Say("error " + std::string(message.Text));
            }
        },
        base::LogListener::Stage::BeforeHandler);
    // The parent tells a start that found preferences it had damaged from one that found them so by itself.
    test::AllowError("The preferences in");
    engine::Folders::Set({WholeContentFolder(), In(folder, "profile"), In(folder, "cache")});
    QEL::ClientSettings::Apply(QEL::ClientSettings::Load(In(folder, "settings.json")));
    CheckProfile(In(folder, "profile"));
    // The read of the preferences, which mends what a damage left; the parent may kill the client from here on.
    Say("loaded " + std::to_string(engine::Preferences::GetInt(kMark)));

    Q7::ScriptCore::PrepareClient();
    bool loaded = false;
    engine::Lifecycle::Start(
        [&loaded] { loaded = static_cast<bool>(engine::SceneLoader::Load(Q7::ScriptCore::FirstScene)); });
    ASSERT_TRUE(loaded);
    PlayUntil([] { return Q7::ScriptCore::IsCityShown(); });
    Say("in-city");
    Say("character " + ZUB::V3SDKManager::Instance().CharacterInfo.CharacterId);
    TellPatch(base::File::ReadText(In(folder, "patch.hash")));
    StartMail();
    StartPay(folder);
    Say("settled");
    if (std::string(std::getenv(kModeVariable)) != "work") {
        ZUB::SDKMail::Deinit();
        Say("done");
        return;
    }
    PlayUntil([&folder] { return base::File::Exists(In(folder, "go")); });
    Say("working");
    Work();
}

} // namespace
} // namespace test
