/*
 * Checks what the platform layer keeps on disk, reads from the system and hands to it:
 * preferences, protected text, the device id, device facts and links. The tests of stored data
 * write or damage the files directly, then read through the public calls. Preferences live in
 * memory between saves, so Reload is what makes a test see the file and not the values it has just
 * set.
 */
#include "base/bytes/Encoding.h"
#include "base/crypto/SecureRandom.h"
#include "base/files/File.h"
#include "base/files/KeptFile.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/loop/Lifecycle.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/platform/KeyStore.h"
#include "engine/platform/Links.h"
#include "engine/platform/Preferences.h"
#include "support/base/ExpectedErrors.h"
#include "support/engine/EngineTest.h"
#include "support/engine/ScopedFolders.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace engine {
namespace {

// Gives each test folders of its own through a member, so the files of one test are not there for
// the next. The folders are in place before the test's body runs and go with the fixture.
class PlatformTest : public test::EngineTest
{
    test::ScopedFolders m_Folders;
};

TEST_F(PlatformTest, PreferencesKeepTheirTypesAndOnlyWhatWasSaved)
{
    Preferences::SetInt("level", 3);
    Preferences::SetFloat("volume", 1);
    Preferences::SetFloat("speed", 0.1f);
    Preferences::SetString("name", "水\n");
    Preferences::Save();
    // This comes after the save and is not saved itself, so the reload brings the name back and
    // drops the unsaved number.
    Preferences::DeleteKey("name");
    Preferences::SetInt("unsaved", 1);
    Preferences::Reload();

    EXPECT_EQ(Preferences::GetInt("level"), 3);
    EXPECT_EQ(Preferences::GetFloat("volume"), 1);
    EXPECT_EQ(Preferences::GetFloat("speed"), 0.1f);
    EXPECT_EQ(Preferences::GetString("name"), "水\n");
    // The value 1 was stored as a float. Although it is a whole number, asking for an int finds
    // none and gives the default.
    EXPECT_EQ(Preferences::GetInt("volume", -1), -1);
    EXPECT_FALSE(Preferences::HasKey("unsaved"));
}

TEST_F(PlatformTest, PreferencesAreSavedOnPauseAndQuit)
{
    Preferences::SetInt("paused", 1);
    Lifecycle::SetPaused(true);
    // Drops what is in memory, so that the key can be there at the end only if the pause wrote it.
    Preferences::Reload();
    Preferences::SetInt("quit", 1);
    FrameLoop::Shutdown();
    Preferences::Reload();
    EXPECT_TRUE(Preferences::HasKey("paused"));
    EXPECT_TRUE(Preferences::HasKey("quit"));
    // The paused state belongs to the whole process, so it is put back for the tests that follow.
    Lifecycle::SetPaused(false);
}

TEST_F(PlatformTest, DamagedPreferencesAreSetAsideAndReadFromTheCopyOfTheLastSave)
{
    const std::string path = Folders::Persistent() + "/preferences.json";
    File::WriteText(path, "{\"level\":");
    test::ExpectError("cannot be read");
    // Nothing was saved yet, so there is no copy to fall back on and the default is given. The
    // broken file is moved to the name with .damaged.
    EXPECT_EQ(Preferences::GetInt("level", 7), 7);
    EXPECT_EQ(File::ReadText(path + ".damaged"), "{\"level\":");

    Preferences::SetString("id", "abcdef");
    Preferences::Save();
    // A change that still reads as JSON is a damage too.
    std::string text = File::ReadText(path);
    // One letter of the value differs and the JSON stays well formed, so parsing alone would
    // accept it.
    text.replace(text.find("abcdef"), 6, "abcdeg");
    // Each beside the ones set aside before it.
    int number = 1;
    for (const std::string& damaged : {text, std::string("{}"), std::string()}) {
        File::WriteText(path, damaged);
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetString("id"), "abcdef") << damaged;
        // The first damaged file took the plain name, so the number is raised before its use:
        // these three become .damaged.2, .3 and .4.
        EXPECT_EQ(File::ReadText(base::Format("{0}.damaged.{1}", path, ++number)), damaged);
    }
    EXPECT_EQ(File::ReadText(path + ".damaged"), "{\"level\":");
    EXPECT_EQ(test::CountErrors("read from its copy"), 3);
}

TEST_F(PlatformTest, PreferencesOfAnOlderVersionWithoutTheirCheckReadAsTheyStand)
{
    File::WriteText(Folders::Persistent() + "/preferences.json", R"({"level": 4})");
    EXPECT_EQ(Preferences::GetInt("level"), 4);
}

TEST_F(PlatformTest, KeyAndDeviceIdBelongToOneInstallation)
{
    const std::string text = KeyStore::Protect("token");
    const std::string id = Device::UniqueId();
    EXPECT_EQ(KeyStore::Unprotect(text), "token");
    EXPECT_THAT(ToText(FromBase64(text)), testing::Not(testing::HasSubstr("token")));
    // Plain Base64 is not taken for protected text, even when it decodes without an error.
    EXPECT_FALSE(KeyStore::IsProtected(ToBase64(AsBytes("token"))));
    EXPECT_EQ(Device::UniqueId(), id);

    // From here the folders are new and empty, as on another installation. The text protected
    // under the first one no longer opens, and the result is empty rather than an error.
    const test::ScopedFolders otherInstallation;
    EXPECT_EQ(KeyStore::Unprotect(text), std::nullopt);
    EXPECT_NE(Device::UniqueId(), id);
}

// Every request names the device, so its id is kept in memory; whatever becomes of its two files, the next call
// still gives the id that they hold whole and leaves it on the disk twice, as the first read of a start does.
TEST_F(PlatformTest, TheDeviceIdIsKeptWhileItsFilesStandAndReadAgainOnceEitherChanges)
{
    test::AllowError("The device id");
    const std::string path = Folders::Persistent() + "/device.id";
    const KeptFile kept(path, "");
    const std::string another = NewGuidDigits();
    // Write times of both files. It throws if either is missing, so it may be called only after a
    // call to UniqueId has written them.
    const auto stamps = [&] {
        return std::pair(std::filesystem::last_write_time(path), std::filesystem::last_write_time(kept.CopyPath()));
    };
    // One thing that befalls the files between two calls. The changes run in order on the same
    // files, and each starts from the id that the one before it left.
    struct Change
    {
        const char* Name;
        std::function<void()> Apply;
        /// The id that the next call gives: the one before, or the one given here; empty for a new one.
        std::optional<std::string> Then;
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}, std::nullopt},
        {"the file deleted", [&] { File::Delete(path); }, std::nullopt},
        {"the copy deleted", [&] { File::Delete(kept.CopyPath()); }, std::nullopt},
        {"the file damaged", [&] { File::WriteText(path, "not an id"); }, std::nullopt},
        {"the file cut", [&] { File::WriteText(path, File::ReadText(path).substr(0, 20)); }, std::nullopt},
        {"the copy damaged", [&] { File::WriteText(kept.CopyPath(), "not a copy"); }, std::nullopt},
        {"another id saved", [&] { kept.Write(another); }, another},
        {"both deleted", [&] { kept.Delete(); }, ""},
    };
    // Creates the id and both files, which the first call of stamps needs.
    std::string id = Device::UniqueId();
    for (const Change& change : changes) {
        const auto before = stamps();
        change.Apply();
        const std::string now = Device::UniqueId();
        if (!change.Then) {
            EXPECT_EQ(now, id) << change.Name;
        } else if (change.Then->empty()) {
            EXPECT_NE(now, id) << change.Name;
            EXPECT_TRUE(IsGuidDigits(now)) << change.Name;
        } else {
            EXPECT_EQ(now, *change.Then) << change.Name;
        }
        id = now;
        // A second call must agree, whether the first took the id from memory, from a file or made
        // it new.
        EXPECT_EQ(Device::UniqueId(), id) << change.Name;
        EXPECT_EQ(Trim(File::ReadText(path)), id) << change.Name;
        EXPECT_EQ(kept.ReadCopy(), id) << change.Name;
        if (std::string_view(change.Name) == "nothing") {
            EXPECT_EQ(stamps(), before) << "an id read again is not written again";
        }
    }
}

TEST_F(PlatformTest, DeviceIsReadFromTheSystem)
{
    EXPECT_GT(Device::ProcessMemoryMegabytes(), 0);
    // The total is compared with what is free at the moment, so the test holds on machines of
    // different size.
    EXPECT_GT(Device::Profile().MemoryMegabytes, Device::AvailableMemoryMegabytes());
    // Needs a machine with a local network; without one this expectation fails.
    EXPECT_EQ(Device::Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(LanguageOfLocale("zh_TW.UTF-8"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(EnumName(LanguageOfLocale("vi_VN")), "Vietnamese");
    EXPECT_EQ(LanguageOfLocale("C.UTF-8"), SystemLanguage::English);
    // The code has three letters. Cut to two it would read as fi, which is Finnish.
    EXPECT_EQ(LanguageOfLocale("fil_PH"), SystemLanguage::Unknown);
}

TEST_F(PlatformTest, OnlyWebMailAndStoreLinksAreOpened)
{
    std::vector<std::string> opened;
    // The opener replaces the system's own, so no program is started and the test sees which links
    // got through.
    Links::SetOpener([&](const std::string& url) { opened.push_back(url); });
    test::ExpectError("Refused to open");
    // Refused are a file link, a bare path, an option and a web link with a line break in it. The
    // last one passes: the scheme may be in capitals, and the characters of a shell reach the
    // opener unchanged.
    for (const char* url : {"file:///bin/sh", "/bin/sh", "--help", "https://a\nb", "HTTPS://example.org/?a=$(b)"}) {
        Links::Open(url);
    }
    EXPECT_THAT(opened, testing::ElementsAre("HTTPS://example.org/?a=$(b)"));
    // The opener refers to the local list, so it must be gone before the list is.
    Links::SetOpener(nullptr);
}

} // namespace
} // namespace engine
