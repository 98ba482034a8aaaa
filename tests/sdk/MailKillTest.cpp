#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/random/Random.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Folders.h"
#include "sandbox/ClientSettingsFor.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/mail/MailService.h"
#include "sdk/mail/MailCacheManager.h"
#include "sdk/mail/SDKMail.h"
#include "sdk/util/GlobalUtil.h"
#include "support/base/TestChild.h"
#include "support/sdk/SdkTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace test {
namespace {

using namespace ZUB;

/// Where the parent keeps what its client processes share: settings, the character's token and the profile.
constexpr const char* kFolderVariable = "Q7_MAIL_KILL_FOLDER";
/// "work" for a client that changes mail and is killed, "check" for the restart after it.
constexpr const char* kModeVariable = "Q7_MAIL_KILL_MODE";
/// How many clients are killed; the default keeps the test short.
constexpr const char* kRunsVariable = "Q7_MAIL_KILL_RUNS";
constexpr int32_t kCharacter = 7;

/// One client process, which prints its lines after "mail:".
class Client : public test::TestChild
{
public:
    Client(const std::string& folder, const std::string& mode)
        : TestChild("MailKillChild.*",
                    {std::string(kFolderVariable) + "=" + folder, std::string(kModeVariable) + "=" + mode}, "mail:")
    {}
};

std::string InFolder(const std::string& folder, const char* name)
{
    return base::Path::Combine(folder, name);
}

TEST(MailKills, AClientKilledWhileItWritesTheCacheStartsWithAReadableCacheThatLosesNothing)
{
    const base::TemporaryFolder folder;
    sandbox::Sandbox box({.DataFolder = InFolder(folder.Root(), "sandbox")});
    sandbox::ClientSettingsFor(box).Save(InFolder(folder.Root(), "settings.json"));
    base::File::WriteText(InFolder(folder.Root(), "token"),
                          box.Get<sandbox::AccountService>().GrantCharacterToken(kCharacter));
    auto& mail = box.Get<sandbox::MailService>();
    const char* runsText = std::getenv(kRunsVariable);
    const int runs = runsText ? base::Parse<int>(runsText) : 10;

    int kills = 0;
    std::set<int64_t> wrongBoxes;
    int stale = 0;
    int refetched = 0;
    int inDoubt = 0;
    int cutWrites = 0;
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < 8; ++i) {
            mail.Deliver(kCharacter, {.Box = 4,
                                      .Subject = "run " + std::to_string(run),
                                      .Body = R"({"items":[]})",
                                      .Attachment = i % 2 ? "gift" : ""});
        }
        {
            Client worker(folder.Root(), "work");
            ASSERT_TRUE(worker.WaitFor("working")) << run << "\n" << worker.Output;
            // Some moment while it reads, moves and deletes, each of which rewrites files of the cache.
            std::this_thread::sleep_for(std::chrono::microseconds(base::Random::Range(0, 1'500'000)));
            worker.Kill();
            ++kills;
        }
        // What the killed client sent before it went is the server's once the server has answered it: a delete that a
        // busy machine's server took after the checker's sync was the checker's stale mail, not the cache's.
        box.Http().WaitUntilQuiet();
        Client checker(folder.Root(), "check");
        ASSERT_TRUE(checker.WaitFor("done")) << run << "\n" << checker.Output;
        EXPECT_EQ(checker.Wait(), 0) << run;
        EXPECT_EQ(checker.Figure("unreadable"), 0) << run;
        // What the kill cut short is gone once the cache has been used.
        EXPECT_EQ(checker.Figure("leftovers"), 0) << run;
        cutWrites += checker.Figure("cut-writes");
        refetched += checker.Figure("refetched");
        inDoubt += checker.Figure("in-doubt");
        EXPECT_EQ(checker.Figure("still-in-doubt"), 0) << run;

        std::map<int64_t, std::pair<int32_t, int32_t>> cached;
        for (const std::string& line : checker.Lines) {
            if (line.starts_with("cached ")) {
                const std::vector<std::string> parts = base::Split(line, ' ');
                cached[base::Parse<int64_t>(parts.at(1))] = {base::Parse<int32_t>(parts.at(2)),
                                                             base::Parse<int32_t>(parts.at(3))};
            }
        }
        const std::vector<sandbox::MailService::Mail> kept = mail.Mails(kCharacter);
        std::set<int64_t> onServer;
        for (const sandbox::MailService::Mail& one : kept) {
            onServer.insert(one.Id);
            const auto found = cached.find(one.Id);
            ASSERT_NE(found, cached.end()) << "mail " << one.Id << " of run " << run << " in box " << one.Box << "\n"
                                           << checker.Output;
            EXPECT_EQ(found->second.second & 1, one.Flags & 1) << "mail " << one.Id << " of run " << run;
            // Also a move that the server made and whose answer the kill took.
            EXPECT_EQ(found->second.first, one.Box) << "mail " << one.Id << " of run " << run;
            if (found->second.first != one.Box) {
                wrongBoxes.insert(one.Id);
            }
        }
        // Also when the server keeps no mail at all.
        for (const auto& [id, boxAndFlags] : cached) {
            EXPECT_TRUE(onServer.contains(id)) << "mail " << id << " of run " << run << " that the server dropped";
            stale += onServer.contains(id) ? 0 : 1;
        }
    }
    std::cout << "mail kills: " << kills << ", moved mails in doubt at the next start: " << inDoubt
              << ", mails in another box than the server's: " << wrongBoxes.size()
              << ", mails that the server dropped and the cache kept: " << stale
              << ", mails fetched again for want of their file: " << refetched
              << ", temporary files of cut writes found at the next start: " << cutWrites << "\n";
}

/// The client process of the test above; it does nothing when it runs by itself.
class MailKillChild : public SdkTest
{
protected:
    static void Say(const std::string& line) { std::cout << "mail:" << line << std::endl; }

    /// How many temporary files of cut writes stand in the cache.
    static int Leftovers()
    {
        const std::string root = MailCacheManager::CachingDataPath();
        return static_cast<int>(base::Directory::GetFiles(root, "*.tmp", base::Directory::Search::Recursive).size());
    }

    /// How many files of the cache do not read, before anything touches them.
    static int UnreadableFiles()
    {
        int unreadable = 0;
        const std::string root = MailCacheManager::CachingDataPath();
        for (const std::string& path : base::Directory::GetFiles(root, "*", base::Directory::Search::Recursive)) {
            // What a killed write left beside a file goes when that file is read; it is no file of the cache.
            const std::string name = base::Path::GetFileName(path);
            if (name == MailCacheManager::MailIDListCacheKey) {
                unreadable += MailCacheManager::ParseMailIDList(base::File::ReadText(path)) ? 0 : 1;
            } else if (name == MailCacheManager::MailBoxCacheKey) {
                unreadable += MailCacheManager::ParseBoxMap(base::File::ReadText(path)) ? 0 : 1;
            } else if (name.starts_with("mail_") && base::TryParse<int64_t>(name.substr(5))) {
                unreadable += MailCacheManager::ParseMail(base::File::ReadText(path)) ? 0 : 1;
            }
        }
        return unreadable;
    }

    /// Reads every mail that the box map lists, and gives how many did not read.
    static int CachedMails(bool say)
    {
        int missing = 0;
        // A copy: a mail that does not read changes the map.
        const MailCacheManager::BoxMap boxes = MailCacheManager::LoadBoxMailIDList();
        for (const auto& [boxId, entries] : boxes) {
            for (const MailCacheManager::BoxMailEntry& entry : entries) {
                const std::vector<Ptr<MailData>> mails = MailCacheManager::LoadMails({entry.MailId}, boxId);
                missing += mails.empty() ? 1 : 0;
                if (say && !mails.empty()) {
                    Say("cached " + std::to_string(entry.MailId) + " " + std::to_string(boxId) + " " +
                        std::to_string(mails.front()->Base->Flags));
                }
            }
        }
        return missing;
    }

    void StartMail(const std::string& folder)
    {
        StartSdk();
        GlobalUtil::sCharacterJwtToken = base::File::ReadText(InFolder(folder, "token"));
        Hub().CharacterInfo.CharacterId = std::to_string(kCharacter);
        bool isSynced = false;
        SDKMail::Init(SDKCore::ClientId(), nullptr, {}, true, nullptr, [&isSynced] { isSynced = true; }, nullptr);
        while (!isSynced) {
            SettleRequests();
            RunFor(0.1);
        }
        SettleRequests();
    }
};

TEST_F(MailKillChild, WorksOrChecksAsTheKillTestAsks)
{
    const char* folder = std::getenv(kFolderVariable);
    if (!folder) {
        GTEST_SKIP() << "only as a client of the kill test";
    }
    engine::Folders::Set({engine::Folders::ReadOnly(), InFolder(folder, "profile"), InFolder(folder, "cache")});
    QEL::ClientSettings::Apply(QEL::ClientSettings::Load(InFolder(folder, "settings.json")));
    const bool works = std::string(std::getenv(kModeVariable)) == "work";
    if (!works) {
        Say("cut-writes " + std::to_string(Leftovers()));
        Say("unreadable " + std::to_string(UnreadableFiles()));
        // Moves whose answer the kill took, which the start asks the server about.
        Hub().CharacterInfo.CharacterId = std::to_string(kCharacter);
        Say("in-doubt " + std::to_string(MailCacheManager::UnsettledMoves().size()));
    }
    StartMail(folder);
    if (!works) {
        // A mail whose file is missing leaves its box and is fetched again; the first walk counts those.
        Say("refetched " + std::to_string(CachedMails(false)));
        SettleRequests();
        RunFor(0.5);
        SettleRequests();
        CachedMails(true);
        Say("still-in-doubt " + std::to_string(MailCacheManager::UnsettledMoves().size()));
        SDKMail::Deinit();
        Say("leftovers " + std::to_string(Leftovers()));
        Say("done");
        return;
    }
    Say("working");
    // Real time passes here, so that the kill finds the cache at some point of its writes.
    for (int frame = 0; frame < 4000; ++frame) {
        if (frame % 5 == 0) {
            const std::vector<int64_t> ids = MailCacheManager::LoadAllBoxMailIDList();
            if (!ids.empty()) {
                const int64_t id = ids.at(static_cast<size_t>(base::Random::Range(0, static_cast<int>(ids.size()))));
                switch (base::Random::Range(0, 8)) {
                case 0:
                case 1:
                case 2:
                    SDKMail::ReadMail(std::to_string(id), nullptr, true);
                    break;
                case 3:
                case 4:
                    SDKMail::MoveMail(std::to_string(id), std::to_string(base::Random::Range(1, 7)), nullptr, {}, 0);
                    break;
                case 5:
                case 6:
                    SDKMail::GetMailContent(id, nullptr);
                    break;
                default:
                    SDKMail::DeleteMail("", std::to_string(id), nullptr, true);
                    break;
                }
            }
        }
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Say("done");
}

} // namespace
} // namespace test
