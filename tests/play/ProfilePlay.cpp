#include "base/compression/Zip.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "core/log/D.h"
#include "core/log/LogManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "online/platform/PlatformInfo.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/CollectorService.h"
#include "sandbox/services/LogStoreService.h"
#include "sdk/device/VXOpenUDID.h"
#include "support/play/PlayTest.h"

#include <filesystem>
#include <string>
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

} // namespace
} // namespace test
