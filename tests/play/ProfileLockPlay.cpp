// Two runs of the game on one profile: the one that holds it plays, and the other is told so in the window and
// touches none of the first one's files.

#include "base/compression/Zip.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/Strings.h"
#include "boot/app/ProfileFolders.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/log/LogAppenderContext.h"
#include "core/log/LogManager.h"
#include "engine/platform/Folders.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/TestChild.h"
#include "support/engine/BakedContent.h"
#include "support/engine/EngineTest.h"
#include "support/play/PlayTest.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <thread>

namespace test {
namespace {

constexpr const char* kProfileVariable = "Q7_TEST_HELD_PROFILE";
constexpr const char* kStopVariable = "Q7_TEST_HELD_PROFILE_STOP";

/// The text of every fragment of the log folder, finished or open.
std::string TextOfLogs(const std::string& profile)
{
    std::string text;
    const std::string folder = base::Path::Combine(profile, "q7/logs");
    if (!base::Directory::Exists(folder)) {
        return text;
    }
    for (const std::string& path : base::Directory::GetFiles(folder)) {
        if (base::Path::GetExtension(path) == ".zip") {
            for (const base::Zip::Entry& entry : base::Zip::Read(path)) {
                text += base::ToText(entry.Data);
            }
        } else if (base::Path::GetExtension(path) == ".txt") {
            text += base::File::ReadText(path);
        }
    }
    return text;
}

/// How often each numbered line of the first run stands in the log folder.
std::map<int, int> HolderLines(const std::string& profile)
{
    std::map<int, int> lines;
    const std::string text = TextOfLogs(profile);
    const std::regex numbered("holder line (\\d+)\\b");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), numbered); match != std::sregex_iterator();
         ++match) {
        ++lines[std::stoi((*match)[1].str())];
    }
    return lines;
}

/// Every file of the profile outside its log folder, with its size and the moment of its last change; the lock, which
/// either run makes, aside.
std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> FilesOf(const std::string& profile)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(profile)) {
        const std::string path = entry.path().string();
        if (path.find("/q7/logs/") == std::string::npos &&
            entry.path().filename() != Q7::ScriptCore::ProfileFolders::LockName && entry.is_regular_file()) {
            files[path] = {entry.file_size(), entry.last_write_time()};
        }
    }
    return files;
}

/// When the second run starts, after the first was started.
struct SecondStart
{
    const char* Name;
    /// Whether it waits until the first holds the profile; else the two race for it.
    bool AfterTheFirstHoldsIt;
    std::chrono::milliseconds Delay;
    /// Whether the files at the top of the profile are deleted by hand once the first holds it, as a tool that clears
    /// leftovers might: a lock file there among them.
    bool ClearsTheLooseFiles = false;
};

const SecondStart kSecondStarts[] = {
    {"AtOnce", false, std::chrono::milliseconds(0)},
    {"ThreeTenthsOfASecondLater", false, std::chrono::milliseconds(300)},
    {"AsSoonAsTheFirstHoldsIt", true, std::chrono::milliseconds(0)},
    {"ASecondAndAHalfAfterTheFirstHoldsIt", true, std::chrono::milliseconds(1500)},
    {"AfterTheLooseFilesOfTheProfileWereDeletedByHand", true, std::chrono::milliseconds(0), true},
};

class ProfileLockPlay : public PlayTest, public testing::WithParamInterface<SecondStart>
{
protected:
    const base::TemporaryFolder Home;
};

// The first run is another process that holds the profile as the game does and writes numbered lines to its log until
// it is told to stop; the second is the whole game in this process. Before, the second played on as the same player,
// wrote its own files into the profile, and packed and deleted the first one's open log, whose later lines were lost;
// and where the lock was a file in the profile, a lock file deleted by hand let the second take a new one and play.
TEST_P(ProfileLockPlay, ASecondRunOnAProfileInUseIsToldSoAndTouchesNoneOfTheFirstOnesFiles)
{
    const SecondStart& second = GetParam();
    const std::string profile = Home / "profile";
    const std::string stop = Home / "stop";
    TestChild first("ProfileHolderChild.*",
                    {std::string(kProfileVariable) + "=" + profile, std::string(kStopVariable) + "=" + stop},
                    "holder:");
    if (second.AfterTheFirstHoldsIt) {
        ASSERT_TRUE(first.WaitFor("holding")) << first.Output;
    }
    std::this_thread::sleep_for(second.Delay);
    if (second.ClearsTheLooseFiles) {
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(profile)) {
            if (entry.is_regular_file()) {
                std::filesystem::remove(entry.path());
            }
        }
    }
    const auto before = base::Directory::Exists(profile) ? FilesOf(profile) : decltype(FilesOf(profile))();

    AllowError("in use by another run of the game");
    engine::Folders::Set({});
    Q7::ScriptCore::ProfileFolders::Open({WholeContentFolder(), profile, Home / "cache"});
    Boot();
    PlayUntil([] { return !BootMessageText().empty() || IsInCity(); }, 60);
    const bool refused = !IsInCity();
    if (second.AfterTheFirstHoldsIt) {
        EXPECT_TRUE(refused) << "both play on one profile";
    }
    if (refused) {
        EXPECT_EQ(BootMessageText(), QEL::LocalizationMgr::Get("LC_BOOT_profile_in_use"));
        EXPECT_NE(engine::Folders::Persistent(), profile);
        EXPECT_EQ(FilesOf(profile), before) << "the refused run wrote into the profile";
        Screenshot("profile-in-use-" + std::string(second.Name));
    }

    base::File::WriteText(stop, "");
    // It ends without a word of its end when it was refused.
    const bool firstHeld = first.WaitFor("ended");
    EXPECT_EQ(first.Wait(), 0) << first.Output;
    EXPECT_EQ(firstHeld, refused) << (refused ? "both were refused" : "both play on one profile");
    if (firstHeld) {
        // Every line that the first run wrote stands in its log once, the last among them.
        const int written = first.Figure("ended");
        ASSERT_GT(written, 0) << first.Output;
        const std::map<int, int> lines = HolderLines(profile);
        EXPECT_EQ(lines.size(), static_cast<size_t>(written)) << "lines of the first run's log are lost";
        EXPECT_TRUE(std::ranges::all_of(lines, [](const auto& line) { return line.second == 1; }));
        EXPECT_EQ(lines.empty() ? 0 : lines.rbegin()->first, written);
        if (refused) {
            // Once the first has ended, the prompt's button plays on the profile.
            PressBootMessageButton();
            PlayUntil([] { return IsInCity(); }, 120);
            EXPECT_EQ(engine::Folders::Persistent(), profile);
            EXPECT_EQ(HolderLines(profile), lines) << "the first run's log is packed whole by the next start";
        }
    } else {
        // This run took the profile first: the other wrote nothing there.
        EXPECT_TRUE(HolderLines(profile).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, ProfileLockPlay, testing::ValuesIn(kSecondStarts),
                         [](const testing::TestParamInfo<SecondStart>& info) { return std::string(info.param.Name); });

/// The first run of the test above; it does nothing when it runs by itself.
class ProfileHolderChild : public EngineTest
{
protected:
    static void Say(const std::string& line) { std::cout << "holder:" << line << std::endl; }
};

TEST_F(ProfileHolderChild, HoldsTheProfileAndLogsUntilItIsToldToStop)
{
    const char* profile = std::getenv(kProfileVariable);
    const char* stop = std::getenv(kStopVariable);
    if (!profile || !stop) {
        GTEST_SKIP() << "only as the first run of the profile's test";
    }
    engine::Folders::Set({});
    Q7::ScriptCore::ProfileFolders::Open({WholeContentFolder(), profile, base::Path::Combine(profile, "../cache")});
    try {
        Q7::ScriptCore::ProfileFolders::OpenPending();
    } catch (const base::InUseError&) {
        Say("refused");
        return;
    }
    Say("holding");
    QEL::LogAppenderContext context;
    context.Set(QEL::LogAppenderContext::kLogPath, base::Path::Combine(profile, "q7/logs"));
    QEL::LogManager::Init(context, "file");
    int written = 0;
    while (!base::File::Exists(stop)) {
        QEL::D::G("Holder").Log("holder line {0}", ++written);
        QEL::LogManager::Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    QEL::LogManager::Shutdown();
    Say("ended " + std::to_string(written));
}

} // namespace
} // namespace test
