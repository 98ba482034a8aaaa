#include "base/compression/Zip.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "core/log/D.h"
#include "core/log/LogManager.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Folders.h"
#include "sandbox/services/CollectorService.h"
#include "sandbox/services/LogStoreService.h"
#include "sandbox/services/RecordStreamService.h"
#include "support/core/SecretsKept.h"
#include "support/play/PlayTest.h"

#include <string>
#include <vector>

namespace test {
namespace {

/// A log file as text; an archive as the text of all that it holds.
std::string TextOf(const std::string& name, const base::Bytes& bytes)
{
    if (base::Path::GetExtension(name) != ".zip") {
        return base::ToText(bytes);
    }
    const std::string unpacked = base::Path::Combine(engine::Folders::Temporary(), "unpacked.zip");
    base::File::WriteBytes(unpacked, bytes);
    std::string text;
    for (const base::Zip::Entry& entry : base::Zip::Read(unpacked)) {
        text += base::ToText(entry.Data);
    }
    base::File::Delete(unpacked);
    return text;
}

class SecretsPlay : public PlayTest
{};

TEST_F(SecretsPlay, NoTokenPasswordOrKeyOfTheServersStandsInTheClearInWhatTheClientWrites)
{
    Servers.Get<sandbox::CollectorService>().Enable(true, true);
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    QEL::LogManager::AppenderEnable("s3", true);
    QEL::D::I().Log("a line for the log store");
    const auto& store = Servers.Get<sandbox::LogStoreService>();
    PlayUntil([&] { return !store.Objects().empty(); }, 120);
    PlayFor(5);
    QEL::LogManager::Flush();

    std::vector<std::string> secrets = Servers.HandedOut();
    secrets.push_back(QEL::ClientSettings::Current().AnonymousPassword);
    // The account's and the character's tokens, the game connection's key, the stores' keys at the least.
    ASSERT_GE(secrets.size(), 6U);

    std::vector<std::string> texts;
    for (const auto& [key, bytes] : store.Objects()) {
        texts.push_back(key + "\n" + TextOf(key, bytes));
    }
    const auto& collector = Servers.Get<sandbox::CollectorService>();
    for (const base::JsonArray& records : {collector.Events(), collector.BatchRecords()}) {
        for (const base::Json& record : records) {
            texts.push_back(record.Dump());
        }
    }
    for (const sandbox::RecordStreamService::Record& record : Servers.Get<sandbox::RecordStreamService>().Records()) {
        texts.push_back(record.PartitionKey + "\n" + base::ToText(record.Data));
    }
    // Log archives of the profile are read unpacked; the other files are read as they are by the check.
    for (const std::string& file :
         base::Directory::GetFiles(engine::Folders::Persistent(), "*.zip", base::Directory::Search::Recursive)) {
        texts.push_back(TextOf(file, base::File::ReadBytes(file)));
    }
    ASSERT_FALSE(texts.empty());
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    ExpectSecretsKept(secrets, Log, views);
}

} // namespace
} // namespace test
