/*
 * Plays one long session against the sandbox servers, then looks for the session's secrets in what
 * the client has written and sent. The session boots to the city, gets an object into the log
 * store, caches a mail, logs in to the chat if a chat server can be had, and makes a purchase, so
 * that each of these handles a token or key. Only then are the secrets and the texts gathered and
 * handed to ExpectSecretsKept. The flushes come before that gathering, so that buffered output is
 * searched too.
 */
#include "base/compression/Zip.h"
#include "base/crypto/SecureRandom.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "core/log/D.h"
#include "core/log/LogManager.h"
#include "core/settings/ClientSettings.h"
#include "engine/java/Java.h"
#include "engine/platform/Folders.h"
#include "online/pay/LPay.h"
#include "online/platform/PlatformInfo.h"
#include "sandbox/chat/ChatService.h"
#include "sandbox/mail/MailService.h"
#include "sandbox/services/CollectorService.h"
#include "sandbox/services/LogStoreService.h"
#include "sandbox/services/PayService.h"
#include "sandbox/services/RecordStreamService.h"
#include "sdk/android/DesktopPayChannels.h"
#include "sdk/android/DesktopPlayStore.h"
#include "sdk/chat/ChatClient.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/mail/MailCacheManager.h"
#include "sdk/mail/SDKMail.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/GlobalUtil.h"
#include "support/core/SecretsKept.h"
#include "support/online/PayHost.h"
#include "support/play/PlayTest.h"
#include "support/sdk/ChatTest.h"

#include <cstdio>
#include <string>
#include <vector>

namespace test {
namespace {

/// A log file as text; an archive as the text of all that it holds.
std::string TextOf(const std::string& name, const base::Bytes& bytes)
{
    // Compressed bytes would hide a token from a text search, so an archive is searched by the
    // contents of its entries.
    if (base::Path::GetExtension(name) != ".zip") {
        return base::ToText(bytes);
    }
    // Zip::Read is given a path, so the bytes go through a file first. One fixed name serves for
    // all archives, as each call deletes the file before it returns.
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
    // The line logged next gives the appender something to upload, and the wait below ends with
    // the first stored object.
    QEL::LogManager::AppenderEnable("s3", true);
    QEL::D::I().Log("a line for the log store");
    const auto& store = Servers.Get<sandbox::LogStoreService>();
    PlayUntil([&] { return !store.Objects().empty(); }, 120);

    // The mail and the chat of the character that the boot logged in, with the token that it was given.
    const std::string token = ZUB::GlobalUtil::sCharacterJwtToken;
    // The id is kept as text; stoi throws on one that is empty or not a number, which fails the
    // test here.
    const int32_t character = std::stoi(ZUB::V3SDKManager::Instance().CharacterInfo.CharacterId);
    ASSERT_FALSE(token.empty());
    Servers.Get<sandbox::MailService>().Deliver(
        character, {.Box = 4,
                    .Subject = "a mail",
                    .Brief = R"({"headline":{"args":[],"fallbackText":"News"},"subhead":{"args":[],"fallbackText":""},)"
                             R"("mailCfgID":1,"icon":{"iconType":2,"cfgID":1}})",
                    .Body = R"({"items":[]})"});
    // The game's side starts the mail service after the character's log-in; the boot does not yet.
    int syncs = 0;
    // Fails once the boot starts the mail service itself, as the Init below would then be a second
    // one. The mail is delivered before Init, so that it is already waiting when the service
    // starts.
    ASSERT_FALSE(ZUB::SDKMailImplement::SharedManager().IsInit());
    {
        ZUB::SDKMail::Init(
            ZUB::SDKCore::ClientId(), nullptr, {}, true, [](bool, const std::string&, const auto&) {}, [&] { ++syncs; },
            [](bool, int, const std::string&, const auto&) {});
    }
    PlayUntil([&] { return syncs > 0; }, 60);
    ZUB::MailCacheManager::Flush();
    ASSERT_FALSE(
        base::Directory::GetFiles(engine::Folders::Persistent(), "mail_*", base::Directory::Search::Recursive).empty());

    const base::Ptr<ChatEvents> events = base::New<ChatEvents>();
    std::unique_ptr<ZUB::Chat::ChatClient> chat;
    // An empty string means that the chat server is there. Otherwise chat stays null, and the
    // closing steps skip it.
    if (const std::string missing = MissingChatServer(); !missing.empty()) {
        std::fprintf(stderr, "The chat's part of this test is left out: %s\n", missing.c_str());
    } else {
        auto& server = Servers.Get<sandbox::ChatService>();
        server.Start();
        chat = std::make_unique<ZUB::Chat::ChatClient>(
            events, base::Path::Combine(engine::Folders::Persistent(), "chat"), true, false, 15, false);
        chat->Login(ChatTest::JidOf(character), token, "127.0.0.1", server.Port(), 10);
        PlayUntil(
            [&] {
                // The condition drives the chat client itself: each check runs Update before it
                // looks for a login result.
                chat->Update();
                return !events->Logins.empty();
            },
            60);
        ASSERT_TRUE(events->Logins.front().first) << events->Logins.front().second;
    }

    // A purchase in the desktop's stand-in of the store, signed with the pay service's key, and verified.
    auto& pay = Servers.Get<sandbox::PayService>();
    ZUB::DesktopPlayStore& playStore = ZUB::DesktopPlayStore::Install();
    playStore.Reset();
    ZUB::DesktopPayChannels::I().Reset();
    ZUB::DesktopPayChannels::I().SetSigningKey(pay.StoreKey());
    playStore.SetProducts(PayHost::StoreProducts());
    playStore.SetSigningKey(pay.StoreKey());
    // New in each run, so a match cannot stem from an earlier one.
    QEL::PlatformInfo::I().PayToken = "pay-token-" + base::NewGuidDigits();
    QEL::LPay::I().DoInitSDK();
    PlayFor(1);
    std::vector<bool> bought;
    ASSERT_TRUE(QEL::LPay::I().BuyItem("shop", "q7.pearls.chest", [&](bool done) { bought.push_back(done); }));
    PlayUntil(
        [&] {
            engine::Java::Flush();
            return !bought.empty();
        },
        60);
    // The vector also counts the callbacks: a second call would give two entries and fail here.
    EXPECT_EQ(bought, std::vector<bool>{true});
    EXPECT_FALSE(pay.Orders().empty());
    // The purchase's heartbeats, the uploads of what was logged meanwhile, the chat's presence.
    PlayFor(20);
    if (chat) {
        chat->QuitChat();
        ZUB::Chat::ChatImplement::I().FlushSessionFile();
    }
    QEL::LogManager::Flush();

    // Asked for after the last step, so that tokens handed out late in the session are included.
    std::vector<std::string> secrets = Servers.HandedOut();
    secrets.push_back(QEL::ClientSettings::Current().AnonymousPassword);
    secrets.push_back(QEL::PlatformInfo::I().PayToken);
    for (const std::string& purchase : playStore.Tokens()) {
        secrets.push_back(purchase);
    }
    // The account's and the character's tokens, the game connection's key, the stores' keys at the least.
    ASSERT_GE(secrets.size(), 6U);

    std::vector<std::string> texts;
    // The object's key is searched along with its content, since a secret could stand in a name
    // too.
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
    // The views point into the strings of texts, which must not change or grow from here on.
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    ExpectSecretsKept(secrets, Log, views);
}

} // namespace
} // namespace test
