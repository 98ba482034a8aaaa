#include "base/compression/Zip.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/IoError.h"
#include "base/files/KeptFile.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "boot/app/Boot.h"
#include "boot/app/ProfileFolders.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/log/LogManager.h"
#include "engine/host/DriverCache.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "online/entrance/Entrance.h"
#include "online/platform/PlatformInfo.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/CollectorService.h"
#include "sandbox/services/EntranceService.h"
#include "sandbox/services/LogStoreService.h"
#include "sdk/device/VXOpenUDID.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/users/SdkUserTable.h"
#include "support/assets/OneFilePatch.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/FullDisk.h"
#include "support/base/GoneWriter.h"
#include "support/base/ReadOnlyFolder.h"
#include "support/base/SmallDisk.h"
#include "support/base/TestChild.h"
#include "support/engine/BakedContent.h"
#include "support/play/PlayTest.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace test {
namespace {

namespace fs = std::filesystem;

class ProfilePlay : public PlayTest
{
protected:
    /// The device's identifiers: any of them logs the device in.
    static std::vector<std::string> DeviceIds()
    {
        return {engine::Device::UniqueId(), ZUB::VXOpenUDID::GetUDID(), QEL::PlatformInfo::I().GetUDID()};
    }

    /// Which of the device's identifiers the text holds whole.
    static std::vector<std::string> IdsIn(const std::string& text)
    {
        std::vector<std::string> found;
        for (const std::string& id : DeviceIds()) {
            if (text.find(id) != std::string::npos) {
                found.push_back(id);
            }
        }
        return found;
    }

    /// A log file as text; an archive as the text of all that it holds.
    static std::string TextOfLog(const std::string& path)
    {
        if (base::Path::GetExtension(path) != ".zip") {
            return base::File::ReadText(path);
        }
        std::string text;
        for (const base::Zip::Entry& entry : base::Zip::Read(path)) {
            text += base::ToText(entry.Data);
        }
        return text;
    }

    static std::string Character() { return ZUB::V3SDKManager::Instance().CharacterInfo.CharacterId; }

    /// The text that the copy beside a kept file holds, when it is whole.
    static std::optional<std::string> CopyOf(const std::string& path) { return base::KeptFile(path, "").ReadCopy(); }

    static std::string PreferencesPath()
    {
        return base::Path::Combine(engine::Folders::Persistent(), "preferences.json");
    }

    /// How often the text stands in the log files.
    static int CountInLogFiles(const std::string& text)
    {
        QEL::LogManager::Flush();
        int count = 0;
        const std::string folder = base::Path::Combine(engine::Folders::Persistent(), "q7/logs");
        for (const std::string& path : base::Directory::GetFiles(folder)) {
            const std::string log = TextOfLog(path);
            for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
                ++count;
            }
        }
        return count;
    }

    /// Restarts the game, as a player does who logs in again, and waits for the restart's end.
    void Restart()
    {
        const int before = Log.Count("FlowController: RestartFlow, code:");
        Q7::ScriptCore::Boot::I()->Restart();
        PlayUntil([&] { return Log.Count("FlowController: RestartFlow, code:") > before; }, 120);
    }
};

TEST_F(ProfilePlay, TheProfileIsPrivateAndNoLogOrUploadHoldsTheDeviceId)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    QEL::LogManager::AppenderEnable("s3", true);
    QEL::D::I().Log("a line for the log store");
    const auto& store = Servers.Get<sandbox::LogStoreService>();
    PlayUntil([&] { return !store.Objects().empty(); }, 120);
    QEL::LogManager::Flush();

    const std::string profile = engine::Folders::Persistent();
    std::vector<std::string> logs{base::Path::Combine(profile, "K8Z_LOG_INFO_LIST")};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(profile)) {
        const fs::perms others = fs::perms::group_all | fs::perms::others_all;
        EXPECT_EQ(entry.status().permissions() & others, fs::perms::none) << entry.path();
        if (entry.is_regular_file() && entry.path().string().find("/q7/logs/") != std::string::npos) {
            logs.push_back(entry.path().string());
        }
    }
    ASSERT_GT(logs.size(), 1U);
    for (const std::string& log : logs) {
        if (base::File::Exists(log)) {
            EXPECT_THAT(IdsIn(TextOfLog(log)), testing::IsEmpty()) << log;
        }
    }

    const base::TemporaryFolder unpacked;
    for (const auto& [key, bytes] : store.Objects()) {
        EXPECT_THAT(IdsIn(key), testing::IsEmpty()) << key;
        base::File::WriteBytes(unpacked / "upload.zip", bytes);
        EXPECT_THAT(IdsIn(TextOfLog(unpacked / "upload.zip")), testing::IsEmpty()) << key;
    }
    const auto& collector = Servers.Get<sandbox::CollectorService>();
    for (const base::JsonArray& records : {collector.Events(), collector.BatchRecords()}) {
        for (const base::Json& record : records) {
            EXPECT_THAT(IdsIn(record.Dump()), testing::IsEmpty()) << record.Dump();
        }
    }

    // What logs the device in still carries its id.
    bool carried = false;
    for (const sandbox::Request& request : Servers.Http().Journal()) {
        carried = carried || request.Header("udid") == QEL::PlatformInfo::I().GetUDID();
    }
    EXPECT_TRUE(carried);
}

/// What a phone's disk or a crash may leave of a file.
struct Damage
{
    const char* Name;
    std::function<std::string(const std::string&)> Apply;
};

std::string FlipThreeBits(const std::string& text, unsigned seed)
{
    std::mt19937 random(seed);
    std::string flipped = text;
    for (int flip = 0; flip < 3; ++flip) {
        const size_t at = std::uniform_int_distribution<size_t>(0, flipped.size() - 1)(random);
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(random)));
    }
    return flipped;
}

std::string RandomBytes(size_t size)
{
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    }
    return bytes;
}

const Damage kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"cut in half", [](const std::string& text) { return text.substr(0, text.size() / 2); }},
    {"the last byte cut", [](const std::string& text) { return text.substr(0, text.size() - 1); }},
    {"three bits flipped", [](const std::string& text) { return FlipThreeBits(text, 1); }},
    {"three other bits flipped", [](const std::string& text) { return FlipThreeBits(text, 2); }},
    {"random", [](const std::string& text) { return RandomBytes(text.size()); }},
    {"zeros", [](const std::string& text) { return std::string(text.size(), '\0'); }},
};

TEST_F(ProfilePlay, ADamagedPreferencesFileKeepsThePlayersTownAndIsReportedInTheLogFile)
{
    // A file without the final brace, which no save left a copy of: the start reports it in the log's file too,
    // though that file begins only after the preferences have been read.
    test::ExpectError("cannot be read");
    base::File::WriteText(PreferencesPath(), R"({"quality": 2)");
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    EXPECT_EQ(CountInLogFiles("cannot be read"), 1);
    const std::string town = Character();

    int setAside = 1;
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.Name);
        // The file as the last save left it, damaged, and read again as the next start reads it.
        engine::Preferences::Save();
        const std::string saved = base::File::ReadText(PreferencesPath());
        base::File::WriteText(PreferencesPath(), damage.Apply(saved));
        const int reports = CountInLogFiles("cannot be read");
        engine::Preferences::Reload();
        Restart();
        ASSERT_TRUE(IsInCity()) << BootMessageText();
        EXPECT_EQ(Character(), town);
        EXPECT_EQ(CountInLogFiles("cannot be read"), reports + 1);
        // Beside what the damages before it left.
        EXPECT_EQ(base::File::ReadText(base::Format("{0}.damaged.{1}", PreferencesPath(), ++setAside)),
                  damage.Apply(saved));
    }
}

/// One state in which a start may find the preferences, their copy and the user table.
struct ProfileState
{
    const char* Name;
    /// Each given the file's text as the last save left it and the text of a newer save; none makes no file.
    std::function<std::optional<std::string>(const std::string&, const std::string&)> File;
    std::function<std::optional<std::string>(const std::string&, const std::string&)> Copy;
    /// The temporary file that a save which the kill cut left beside the file or the copy, if any.
    std::function<std::optional<std::string>(const std::string&, const std::string&)> FileLeftover;
    std::function<std::optional<std::string>(const std::string&, const std::string&)> CopyLeftover;
    /// Whether the user table is damaged; it holds the device's last log-in otherwise.
    bool IsTableDamaged = false;
};

using Text = std::optional<std::string>;
const auto kMissing = [](const std::string&, const std::string&) -> Text { return std::nullopt; };
const auto kDamaged = [](const std::string& old, const std::string&) -> Text { return old.substr(0, old.size() / 2); };
const auto kOld = [](const std::string& old, const std::string&) -> Text { return old; };
const auto kNew = [](const std::string&, const std::string& newer) -> Text { return newer; };
const auto kHalfNew = [](const std::string&, const std::string& newer) -> Text {
    return newer.substr(0, newer.size() / 3);
};

/// Every state of the two files, each missing, damaged or good; every moment of a save at which a kill may cut it; and
/// both files lost beside a user table that is good or damaged.
const ProfileState kProfileStates[] = {
    {"both missing", kMissing, kMissing, kMissing, kMissing},
    {"the file missing, the copy damaged", kMissing, kDamaged, kMissing, kMissing},
    {"the file missing, the copy good", kMissing, kOld, kMissing, kMissing},
    {"the file damaged, the copy missing", kDamaged, kMissing, kMissing, kMissing},
    {"both damaged", kDamaged, kDamaged, kMissing, kMissing},
    {"the file damaged, the copy good", kDamaged, kOld, kMissing, kMissing},
    {"the file good, the copy missing", kOld, kMissing, kMissing, kMissing},
    {"the file good, the copy damaged", kOld, kDamaged, kMissing, kMissing},
    {"both good", kOld, kOld, kMissing, kMissing},
    {"a kill as the file's temporary file is written", kOld, kOld, kHalfNew, kMissing},
    {"a kill once the file's temporary file is written", kOld, kOld, kNew, kMissing},
    {"a kill once the file is renamed", kNew, kOld, kMissing, kMissing},
    {"a kill as the copy's temporary file is written", kNew, kOld, kMissing, kHalfNew},
    {"a kill once the copy's temporary file is written", kNew, kOld, kMissing, kNew},
    // Nothing holds the id any more, the user table and its copy damaged too: a new character, which tells that the
    // test can see one.
    {"both damaged, and the user table too", kDamaged, kDamaged, kMissing, kMissing, true},
};

void Put(const std::string& path, const Text& text)
{
    base::File::Delete(path);
    if (text) {
        // Straight, not through the crash-safe helper, which would take the temporary files of gone writers away.
        std::ofstream(path, std::ios::binary) << *text;
    }
}

TEST_F(ProfilePlay, EveryStateOfThePreferencesAndTheirCopyThatAKillOrADamageLeavesKeepsTheCharacter)
{
    test::AllowError("The preferences in");
    test::AllowError("The user table in");
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    const std::string town = Character();
    const std::string account = QEL::PlatformInfo::I().GetUDID();
    const std::string device = ZUB::VXOpenUDID::GetUDID();
    engine::Preferences::SetInt("kill.mark", 1);
    engine::Preferences::Save();
    const std::string old = base::File::ReadText(PreferencesPath());
    engine::Preferences::SetInt("kill.mark", 2);
    engine::Preferences::Save();
    const std::string newer = base::File::ReadText(PreferencesPath());
    const std::string table = ZUB::SdkUserTable::SdkUserTablePath();
    const std::string tableText = base::File::ReadText(table);
    const std::string copy = PreferencesPath() + ".copy";
    const pid_t writer = test::GoneWriter();
    /// The device id as the file on the disk holds it, read as another process would read it.
    const auto idOnDisk = [&] {
        const Text text = base::File::TryReadText(PreferencesPath());
        const std::optional<base::Json> values = text ? base::Json::TryParse(*text) : std::nullopt;
        return values && values->IsObject() ? values->Get("k8z_udid_new").Text() : std::string();
    };

    for (const ProfileState& state : kProfileStates) {
        SCOPED_TRACE(state.Name);
        for (const std::string& aside : {PreferencesPath() + ".damaged", copy + ".damaged"}) {
            base::File::Delete(aside);
        }
        Put(PreferencesPath(), state.File(old, newer));
        Put(copy, state.Copy(old, newer));
        Put(base::Format("{0}.{1}.tmp", PreferencesPath(), writer), state.FileLeftover(old, newer));
        Put(base::Format("{0}.{1}.tmp", copy, writer), state.CopyLeftover(old, newer));
        base::File::WriteText(table, state.IsTableDamaged ? tableText.substr(0, 20) : tableText);
        if (state.IsTableDamaged) {
            base::File::WriteText(table + ".copy", tableText.substr(0, 20));
        }
        ZUB::SdkUserTable::Reset();

        // The start that finds the state leaves on the disk all that it restored, before anything else runs.
        engine::Preferences::Reload();
        const bool holdsTheId = state.File(old, newer).value_or("") == old ||
                                state.File(old, newer).value_or("") == newer ||
                                state.Copy(old, newer).value_or("") == old;
        EXPECT_EQ(idOnDisk(), holdsTheId ? device : "");
        if (holdsTheId) {
            // And beside it a copy of the same values, so that a later damage of the file cannot lose them.
            EXPECT_EQ(CopyOf(PreferencesPath()), base::File::TryReadText(PreferencesPath()));
        }
        // Killed there: the next start reads only what is on the disk.
        engine::Preferences::Reload();
        Restart();
        ASSERT_TRUE(IsInCity()) << BootMessageText();
        EXPECT_EQ(CopyOf(PreferencesPath()), base::File::TryReadText(PreferencesPath()));
        if (state.IsTableDamaged) {
            EXPECT_NE(Character(), town);
            EXPECT_NE(idOnDisk(), device);
            continue;
        }
        EXPECT_EQ(Character(), town);
        EXPECT_EQ(QEL::PlatformInfo::I().GetUDID(), account);
        EXPECT_EQ(idOnDisk(), device);
    }
}

/// The files of the profile that keep a copy beside them and that a start reads: each damaged or deleted in turn.
TEST_F(ProfilePlay, AStartThatFindsAKeptFileDamagedOrDeletedReadsItFromItsCopyAndKeepsTheCharacterAndTheKey)
{
    test::AllowError("' cannot be read");
    test::AllowError("': the file cannot be read");
    test::AllowError("': the file is missing");
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    const std::string town = Character();
    const auto users = [] {
        std::vector<std::string> kept;
        const std::vector<ZUB::SDKAuthChannelUserInfo> entries = ZUB::SdkUserTable::Ins().GetInfo().value();
        for (const ZUB::SDKAuthChannelUserInfo& entry : entries) {
            EXPECT_FALSE(entry.Token.empty()) << entry.UserId;
            kept.push_back(std::to_string(entry.LoginType) + " " + entry.UserId);
        }
        return kept;
    };
    const std::vector<std::string> before = users();
    ASSERT_FALSE(before.empty());
    const std::string key = base::Path::Combine(engine::Folders::Persistent(), "keystore.key");
    const std::string keyBytes = base::File::ReadText(key);
    const std::vector<std::string> files{PreferencesPath(), ZUB::SdkUserTable::SdkUserTablePath(), key};
    std::vector<Damage> damages{{"deleted", {}}};
    damages.insert(damages.end(), std::begin(kDamages), std::end(kDamages));

    for (const std::string& path : files) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(path + ", " + damage.Name);
            engine::Preferences::Save();
            const std::string saved = base::File::ReadText(path);
            ASSERT_EQ(CopyOf(path), saved);
            if (damage.Apply) {
                std::ofstream(path, std::ios::binary | std::ios::trunc) << damage.Apply(saved);
            } else {
                base::File::Delete(path);
            }
            engine::Preferences::Reload();
            Restart();
            ASSERT_TRUE(IsInCity()) << BootMessageText();
            EXPECT_EQ(Character(), town);
            EXPECT_EQ(users(), before);
            EXPECT_EQ(base::File::ReadText(key), keyBytes);
            for (const std::string& kept : files) {
                EXPECT_EQ(CopyOf(kept), base::File::TryReadText(kept)) << kept;
            }
        }
    }
}

/// Counts the warnings of the log appenders that failed, which go to the console alone.
class AppenderFailures
{
public:
    int Count() const { return m_Count; }

private:
    std::atomic<int> m_Count = 0;
    base::LogListener m_Listener{[this](const base::LogMessage& message) {
                                     if (message.Text.find("a log appender failed") != std::string_view::npos) {
                                         ++m_Count;
                                     }
                                 },
                                 base::LogListener::Stage::BeforeHandler};
};

TEST_F(ProfilePlay, AReturningPlayerOnAReadOnlyProfileReachesTheTownAndTheUserTableIsSavedOnceItCanBe)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    const std::string town = Character();
    const std::string table = ZUB::SdkUserTable::SdkUserTablePath();
    const std::string saved = base::File::ReadText(table);
    {
        test::AllowError("Permission denied");
        test::ExpectError("K8Z_USER_TABLE.xml cannot be saved");
        const ReadOnlyFolder profile(engine::Folders::Persistent());
        Restart();
        ASSERT_TRUE(IsInCity()) << BootMessageText();
        EXPECT_EQ(Character(), town);
        PlayFor(5);
        EXPECT_EQ(test::CountErrors("K8Z_USER_TABLE.xml"), 1);
    }
    // The log-in's new entry waits for the next try.
    EXPECT_EQ(base::File::ReadText(table), saved);
    PlayUntil([&] { return base::File::ReadText(table) != saved; }, 330);
    EXPECT_EQ(ZUB::SdkUserTable::Ins().GetInfo().value().size(), 1U);
}

/// A folder whose files can be neither made nor removed, nor changed, for as long as this lives: the system answers
/// "Operation not permitted", whatever the rights and root's power. It takes the right to set the flag.
class ImmutableFolder
{
public:
    explicit ImmutableFolder(std::string folder) : m_Folder(std::move(folder)) { m_IsSet = SetFlag(true); }
    ~ImmutableFolder()
    {
        if (m_IsSet) {
            SetFlag(false);
        }
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool IsSet() const { return m_IsSet; }

private:
    bool SetFlag(bool on) const
    {
        const int folder = ::open(m_Folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        const bool done = folder >= 0 && ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 &&
                          (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                           ::ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0);
        if (folder >= 0) {
            ::close(folder);
        }
        return done;
    }

    std::string m_Folder;
    bool m_IsSet = false;
};

/// A failure of the profile's storage that the player can mend, and what the restart prompt must say of it.
struct StorageFailure
{
    const char* Name;
    const char* Text;
    /// The reason of the system that the failure gives, as the log has it.
    const char* Reason;
    /// Makes the folder fail so, or the whole disk where it is full, with room for files of `room` bytes; null when
    /// this machine cannot.
    std::function<std::shared_ptr<void>(const std::string& folder, size_t room)> Make;
};

/// A read-only disk laid over the folder, or null where this machine may not mount one.
std::shared_ptr<void> ReadOnlyDisk(const std::string& folder)
{
    if (!SmallDisk::IsPossible()) {
        return nullptr;
    }
    auto disk = std::make_shared<SmallDisk>(folder, 1 << 20);
    disk->SetReadOnly(true);
    return disk;
}

const StorageFailure kStorageFailures[] = {
    {"no room", "LC_BOOT_disk_full", "File too large",
     [](const std::string&, size_t room) { return std::make_shared<FullDisk>(room); }},
    {"read-only", "LC_BOOT_disk_read_only", "Read-only file system",
     [](const std::string& folder, size_t) { return ReadOnlyDisk(folder); }},
    {"no access by the folder's rights", "LC_BOOT_disk_no_access", "Permission denied",
     [](const std::string& folder, size_t) { return std::make_shared<ReadOnlyFolder>(folder); }},
    {"no access by a flag that no right overrides", "LC_BOOT_disk_no_access", "Operation not permitted",
     [](const std::string& folder, size_t) -> std::shared_ptr<void> {
         auto immutable = std::make_shared<ImmutableFolder>(folder);
         return immutable->IsSet() ? immutable : nullptr;
     }},
};

/// Where in the profile a new player's start meets the failure.
struct StoragePlace
{
    const char* Name;
    /// The folder, below the profile, that fails.
    const char* Folder;
    /// The room left on a full disk: none, or enough for the small files but not for the patch's.
    size_t Room;
    /// Whether the start downloads a patch into the bundle cache.
    bool IsPatched;
};

const StoragePlace kStoragePlaces[] = {
    // The device's id is the first file that a new player's start writes.
    {"the profile", "", 0, false},
    // The version list of the patch, the first file that the patch's download writes.
    {"the bundle cache", "patch/versions", 8 * 1024, true},
};

class ProfileStoragePlay : public ProfilePlay,
                           public testing::WithParamInterface<std::tuple<StorageFailure, StoragePlace>>
{};

TEST_P(ProfileStoragePlay, ANewPlayerIsToldInThePlayersWordsWhatTheStorageLacksAndPlaysOnceItIsMended)
{
    const auto& [failure, place] = GetParam();
    test::AllowError(failure.Reason);
    if (place.IsPatched) {
        MakeOneFilePatch(base::Path::Combine(Servers.DataFolder(), "patch", "7"),
                         "Assets/Q7/Res/Config/QualityConfig.asset",
                         [](engine::Data& fields) { fields.Set("defaultVariant", engine::Data("Medium")); });
        Servers.Get<sandbox::EntranceService>().SetPatchVersion("7");
    }
    const std::string folder = base::Path::Combine(engine::Folders::Persistent(), place.Folder);
    base::Directory::Create(folder);
    {
        const std::shared_ptr<void> fault = failure.Make(folder, place.Room);
        if (!fault) {
            GTEST_SKIP() << "this machine cannot make a folder fail so";
        }
        Boot();
        PlayUntil([] { return !BootMessageText().empty(); }, 60);
        EXPECT_EQ(BootMessageText(), QEL::LocalizationMgr::Get(failure.Text));
        EXPECT_NE(BootMessageText(), failure.Text);
    }
    PressBootMessageButton();
    PlayUntil([] { return IsInCity(); }, 120);
    if (place.IsPatched) {
        EXPECT_EQ(QEL::Entrance::InstalledPatchName(), "7");
    }
}

/// A name of letters and digits alone, each word begun in capitals.
std::string CamelCase(const std::string& words)
{
    std::string name;
    bool isWordStart = true;
    for (const char letter : words) {
        if (std::isalnum(static_cast<unsigned char>(letter)) == 0) {
            isWordStart = isWordStart || letter == ' ' || letter == '-';
            continue;
        }
        name += isWordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : letter;
        isWordStart = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Failures, ProfileStoragePlay,
                         testing::Combine(testing::ValuesIn(kStorageFailures), testing::ValuesIn(kStoragePlaces)),
                         [](const testing::TestParamInfo<std::tuple<StorageFailure, StoragePlace>>& info) {
                             return CamelCase(std::get<0>(info.param).Name) + "In" +
                                    CamelCase(std::get<1>(info.param).Name);
                         });

/// A way in which the storage refuses to make a folder below `parent`, with the text that the player must read of it.
struct RefusedFolder
{
    const char* Name;
    const char* Text;
    /// The system's reason, as the log has it.
    const char* Reason;
    /// Null where this machine cannot refuse so.
    std::function<std::shared_ptr<void>(const std::string& parent)> Make;
};

const RefusedFolder kRefusedFolders[] = {
    {"a read-only disk", "LC_BOOT_disk_read_only", "Read-only file system",
     [](const std::string& parent) { return ReadOnlyDisk(parent); }},
    {"no access", "LC_BOOT_disk_no_access", "Permission denied",
     [](const std::string& parent) { return std::make_shared<ReadOnlyFolder>(parent); }},
    // Room for bytes, and none for one more file: the root takes the one that the disk holds.
    {"no files left", "LC_BOOT_disk_full", "No space left on device",
     [](const std::string& parent) -> std::shared_ptr<void> {
         return SmallDisk::IsPossible() ? std::make_shared<SmallDisk>(parent, 1 << 20, 1) : nullptr;
     }},
};

/// Which of the player's folders is to be made on the refusing disk.
struct RefusedPlace
{
    const char* Name;
    std::string engine::FolderPaths::* Folder;
};

const RefusedPlace kRefusedPlaces[] = {
    {"the profile", &engine::FolderPaths::Persistent},
    {"the cache folder", &engine::FolderPaths::Temporary},
};

class FirstStartPlay : public ProfilePlay, public testing::WithParamInterface<std::tuple<RefusedFolder, RefusedPlace>>
{
protected:
    /// Where the player's folders lie; it outlives the game's end, whose threads write their last files there.
    const base::TemporaryFolder Home;
};

// The start of the program hands the folders over as the test does here. It ended with a line on the standard error
// and no window; now the window tells the player what to mend, and its button starts the game once it is mended.
TEST_P(FirstStartPlay, AFolderThatCannotBeMadeIsToldInTheWindowAndTheGameStartsOnceItCanBe)
{
    const auto& [refusal, place] = GetParam();
    test::AllowError(refusal.Reason);
    const std::string disk = Home / "disk";
    base::Directory::Create(disk);
    engine::FolderPaths folders{WholeContentFolder(), Home / "profile", Home / "cache"};
    folders.*place.Folder = base::Path::Combine(disk, "q7/game");
    {
        const std::shared_ptr<void> fault = refusal.Make(disk);
        if (!fault) {
            GTEST_SKIP() << "this machine cannot refuse a folder so";
        }
        // As in a new process, the engine has none of the game's folders yet: the content comes with the profile.
        engine::Folders::Set({});
        Q7::ScriptCore::ProfileFolders::Open(folders);
        Boot();
        PlayUntil([] { return !BootMessageText().empty(); }, 60);
        EXPECT_EQ(BootMessageText(), QEL::LocalizationMgr::Get(refusal.Text));
        EXPECT_NE(engine::Folders::Persistent(), folders.Persistent);
        Screenshot("first-start-" + CamelCase(refusal.Name) + "-in-" + CamelCase(place.Name));
    }
    EXPECT_FALSE(base::Directory::Exists(folders.*place.Folder));
    PressBootMessageButton();
    PlayUntil([] { return IsInCity(); }, 120);
    EXPECT_EQ(engine::Folders::Persistent(), folders.Persistent);
    EXPECT_EQ(engine::Folders::Temporary(), folders.Temporary);
    EXPECT_TRUE(base::File::Exists(base::Path::Combine(folders.Persistent, "device.id")));
}

INSTANTIATE_TEST_SUITE_P(Refused, FirstStartPlay,
                         testing::Combine(testing::ValuesIn(kRefusedFolders), testing::ValuesIn(kRefusedPlaces)),
                         [](const testing::TestParamInfo<std::tuple<RefusedFolder, RefusedPlace>>& info) {
                             return CamelCase(std::get<0>(info.param).Name) + "For" +
                                    CamelCase(std::get<1>(info.param).Name);
                         });

/// Folders that one disk refuses together, as a disk that the kernel made read-only after an error refuses all that
/// lies on it: the player's profile and cache folders, and the system's temporary folder, where the start keeps its
/// scratch folders while the player's are held back.
struct RefusedTogether
{
    const char* Name;
    bool Profile;
    bool Cache;
    bool Temporary;

    friend void PrintTo(const RefusedTogether& row, std::ostream* out) { *out << row.Name; }
};

const RefusedTogether kRefusedTogether[] = {
    {"TheProfileAndTheCache", true, true, false},
    {"TheProfileAndTheTemporaryFolder", true, false, true},
    {"TheCacheAndTheTemporaryFolder", false, true, true},
    {"AllThree", true, true, true},
};

/// The row that the child plays, by its name.
constexpr const char* kRefusedVariable = "Q7_REFUSED_TOGETHER";
constexpr const char* kRefusedPrefix = "refused:";

class RefusedTogetherPlay : public testing::TestWithParam<RefusedTogether>
{};

// Each start is a process of its own: the scratch folders are made once in a process, and the driver reads where its
// cache lies once. With the temporary folder refused too, the start ended before any window with "Could not create the
// folder", status 1.
TEST_P(RefusedTogetherPlay, TheWindowTellsThePlayerAndTheGameStartsOnceTheDiskIsMended)
{
    if (!SmallDisk::IsPossible()) {
        GTEST_SKIP() << SmallDisk::kNoRight;
    }
    TestChild client("RefusedTogetherClient.*", {std::string(kRefusedVariable) + "=" + GetParam().Name},
                     kRefusedPrefix);
    const bool inCity = client.WaitFor("city");
    const int status = client.Wait();
    ASSERT_TRUE(inCity) << "the client ended with " << status << " (minus a signal):\n" << client.Output;
    EXPECT_EQ(status, 0) << client.Output;
    const auto said = [&](const std::string& line) { return std::ranges::count(client.Lines, line) == 1; };
    EXPECT_TRUE(said("prompt LC_BOOT_disk_read_only")) << client.Output;
    EXPECT_TRUE(said(GetParam().Temporary ? "scratch refused" : "scratch made")) << client.Output;
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedTogetherPlay, testing::ValuesIn(kRefusedTogether),
                         [](const testing::TestParamInfo<RefusedTogether>& info) {
                             return std::string(info.param.Name);
                         });

class RefusedTogetherClient : public ProfilePlay
{
protected:
    const base::TemporaryFolder Home;
};

TEST_F(RefusedTogetherClient, StartsAsTheProgramDoesOnOneReadOnlyDisk)
{
    const char* name = std::getenv(kRefusedVariable);
    if (!name) {
        GTEST_SKIP() << "only as a client of the test of folders refused together";
    }
    const auto row = std::ranges::find_if(
        kRefusedTogether, [name](const RefusedTogether& each) { return std::string_view(each.Name) == name; });
    ASSERT_NE(row, std::end(kRefusedTogether)) << name;
    test::AllowError("Read-only file system");
    const std::string disk = Home / "disk";
    engine::FolderPaths folders{WholeContentFolder(), Home / "profile", Home / "cache"};
    if (row->Profile) {
        folders.Persistent = base::Path::Combine(disk, "profile/q7/game");
    }
    if (row->Cache) {
        folders.Temporary = base::Path::Combine(disk, "cache/q7/game");
    }
    const std::string temporary = fs::temp_directory_path().string();
    {
        SmallDisk readOnly(disk, 1 << 20);
        base::Directory::Create(base::Path::Combine(disk, "tmp"));
        readOnly.SetReadOnly(true);
        if (row->Temporary) {
            ::setenv("TMPDIR", base::Path::Combine(disk, "tmp").c_str(), 1);
        }
        // As the program starts: the folders, then the driver's cache before the display opens, then the boot.
        engine::Folders::Set({});
        Q7::ScriptCore::ProfileFolders::Open(folders);
        std::string scratch = "made";
        try {
            engine::Folders::Persistent();
        } catch (const base::IoError&) {
            scratch = "refused";
        }
        std::cout << kRefusedPrefix << "scratch " << scratch << std::endl;
        engine::DriverCache::Prepare();
        Boot();
        PlayUntil([] { return !BootMessageText().empty(); }, 60);
        for (const char* key : {"LC_BOOT_disk_read_only", "LC_BOOT_disk_no_access", "LC_BOOT_disk_full"}) {
            if (BootMessageText() == QEL::LocalizationMgr::Get(key)) {
                std::cout << kRefusedPrefix << "prompt " << key << std::endl;
            }
        }
        Screenshot(std::string("refused-together-") + name);
        ::setenv("TMPDIR", temporary.c_str(), 1);
    }
    PressBootMessageButton();
    PlayUntil([] { return IsInCity(); }, 120);
    EXPECT_EQ(engine::Folders::Persistent(), folders.Persistent);
    EXPECT_EQ(engine::Folders::Temporary(), folders.Temporary);
    std::cout << kRefusedPrefix << "city" << std::endl;
}

TEST_F(ProfilePlay, ALogFolderThatCannotBeWrittenIsReportedOnce)
{
    // Each fragment of the log is a file of its own, and each is refused.
    const std::string logs = base::Path::Combine(engine::Folders::Persistent(), "q7/logs");
    base::Directory::Create(logs);
    const ReadOnlyFolder readOnly(logs);
    const AppenderFailures failures;
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    PlayFor(20);
    QEL::LogManager::Flush();
    EXPECT_EQ(failures.Count(), 1);
}

} // namespace
} // namespace test
