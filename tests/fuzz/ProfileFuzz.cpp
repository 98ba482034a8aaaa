// The files that the client keeps in the player's profile can be damaged by a crash, a full disk or the player.
// Whatever they hold, each reader takes what it can and refuses the rest as its contract says: the settings file, the
// pending log records, the preferences of the engine and of the game, the device id, the key store, the user table,
// and the cached analytics records (whose name is read as well as their bytes).
//
// The first byte picks the file; for the analytics cache the second gives the length of the name that follows.

#include "FuzzChecks.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "base/json/Json.h"
#include "base/object/Object.h"
#include "base/text/FormatError.h"
#include "core/prefs/FilePrefs.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Folders.h"
#include "engine/platform/KeyStore.h"
#include "engine/platform/Preferences.h"
#include "online/analytics/DefaultKinesisProcessor.h"
#include "online/settings/SDKConfig.h"
#include "protocol/RegisterTypes.h"
#include "sdk/device/VXOpenUDID.h"
#include "sdk/eventlog/PendingRecords.h"
#include "sdk/users/SdkUserTable.h"
#include "sdk/util/GlobalUtil.h"

namespace {

using fuzz::Require;

namespace File = base::File;
namespace Path = base::Path;

void ReadSettings(std::string_view text)
{
    const std::string path = Path::Combine(engine::Folders::Temporary(), "settings.json");
    File::WriteText(path, text);
    try {
        const QEL::ClientSettings settings = QEL::ClientSettings::Load(path);
        const base::Json written = settings.ToJson();
        Require(QEL::ClientSettings::FromJson(written).ToJson() == written);
    } catch (const base::FormatError&) {
        // The one way in which a file that can be read may be refused.
    }
}

/// A file that keeps a copy beside it, and the copy: the first half of the input and the second, each input anew.
void PutKept(const std::string& path, std::string_view text)
{
    File::WriteText(path, text.substr(0, text.size() / 2));
    File::WriteText(path + ".copy", text.substr(text.size() / 2));
}

void ReadPendingRecords(std::string_view text)
{
    PutKept(ZUB::GlobalUtil::sLogInfoPath(), text);
    ZUB::PendingRecords::Read();
}

/// The file and the copy of its last save, which is read when the file is damaged: the first half of the input and
/// the second.
void ReadPreferences(std::string_view text)
{
    const std::string path = Path::Combine(engine::Folders::Persistent(), "preferences.json");
    File::WriteText(path, text.substr(0, text.size() / 2));
    File::WriteText(path + ".copy", text.substr(text.size() / 2));
    engine::Preferences::Reload();
    engine::Preferences::GetString("K8Z_UDID");
    engine::Preferences::GetInt("level");
    engine::Preferences::GetFloat("volume");
}

void ReadGamePreferences(std::string_view text)
{
    const std::string path = Path::Combine(engine::Folders::Persistent(), ".prefs/fuzz.json");
    PutKept(path, text);
    QEL::FilePrefs prefs(path);
    prefs.Get<int64_t>("id");
    prefs.Get<std::string>("name");
}

/// From the preferences, and from the shared file where the system has one.
void ReadDeviceId(std::string_view text)
{
    base::Json stored = base::Json::Object();
    stored.Set("K8Z_UDID", std::string(text));
    File::WriteText(Path::Combine(engine::Folders::Persistent(), "preferences.json"), stored.Dump());
    engine::Preferences::Reload();
    if (const std::string path = ZUB::VXOpenUDID::GetUDidPath(); !path.empty()) {
        File::WriteText(path, text);
    }
    const std::string udid = ZUB::VXOpenUDID::ReadUDID();
    Require(udid.find('\n') == std::string::npos);
}

void ReadKeyStore(std::string_view text)
{
    engine::KeyStore::IsProtected(text);
    engine::KeyStore::Unprotect(text);
    const std::string secret(text.substr(0, 32));
    Require(engine::KeyStore::Unprotect(engine::KeyStore::Protect(secret)) == secret);
}

void ReadUserTable(std::string_view text)
{
    PutKept(ZUB::SdkUserTable::SdkUserTablePath(), text);
    ZUB::SdkUserTable::Ins().GetInfo();
    ZUB::SdkUserTable::Ins().GetLastInfo();
}

/// The name may hold anything but the characters that a file name cannot.
void ReadAnalyticsCache(std::string_view input)
{
    if (input.empty()) {
        return;
    }
    const size_t nameLength = std::min<size_t>(static_cast<uint8_t>(input[0]), input.size() - 1);
    std::string name(input.substr(1, nameLength));
    std::ranges::replace(name, '/', '_');
    std::ranges::replace(name, '\0', '_');
    const std::string folder = QEL::SDKConfig::KinesisConfig::KinesisCachedDataDir();
    base::Directory::Delete(folder);
    base::Directory::Create(folder);
    try {
        File::WriteText(Path::Combine(folder, "KinesisRecord_" + name),
                        input.substr(std::min(input.size(), nameLength + 1)));
    } catch (const base::IoError&) {
        return; // a name that is too long for a file
    }
    std::make_shared<QEL::DefaultKinesisProcessor>();
}

/// What the readers set aside as evidence stays there, numbered; each input starts without it, as its own profile.
void RemoveSetAside()
{
    for (const char* pattern : {"*.damaged*", "*.unreadable*"}) {
        for (const std::string& path :
             base::Directory::GetFiles(engine::Folders::Persistent(), pattern, base::Directory::Search::Recursive)) {
            File::Delete(path);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool kReady = [] {
        cspb::RegisterTypes();
        return true;
    }();
    (void)kReady;
    if (size < 1) {
        return 0;
    }
    constexpr std::array kReaders{&ReadSettings, &ReadPendingRecords, &ReadPreferences, &ReadGamePreferences,
                                  &ReadDeviceId, &ReadKeyStore,       &ReadUserTable,   &ReadAnalyticsCache};
    RemoveSetAside();
    kReaders.at(data[0] % kReaders.size())({reinterpret_cast<const char*>(data) + 1, size - 1});
    base::FreeReleasedObjects();
    return 0;
}
