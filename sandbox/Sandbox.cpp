#include "sandbox/Sandbox.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/CryptoError.h"
#include "base/crypto/RsaKey.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/battle/BattleService.h"
#include "sandbox/chat/ChatService.h"
#include "sandbox/city/CityService.h"
#include "sandbox/content/ContentService.h"
#include "sandbox/files/FileService.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/game/LoginService.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/mail/MailService.h"
#include "sandbox/services/CollectorService.h"
#include "sandbox/services/EntranceService.h"
#include "sandbox/services/LogStoreService.h"
#include "sandbox/services/LogViewerService.h"
#include "sandbox/services/NameService.h"
#include "sandbox/services/PanicService.h"
#include "sandbox/services/PayService.h"
#include "sandbox/services/RecordStreamService.h"
#include "sandbox/services/TranslateService.h"
#include "sandbox/time/ServerClock.h"
#include "sandbox/worldmap/WorldMapService.h"

#include <limits>
#include <stdexcept>

namespace sandbox {

namespace {

/// Where the ports, the key and the other values of the last run are kept.
std::string KeptPathIn(const std::string& folder)
{
    return Path::Combine(folder, "server.json");
}

/// What the folder holds, or an empty object where it holds nothing yet.
Json ReadKept(const std::string& folder)
{
    const std::string path = KeptPathIn(folder);
    const std::optional<std::string> text = File::TryReadText(path);
    if (!text) {
        return Json::Object();
    }
    std::optional<Json> json = Json::TryParse(*text);
    // Made anew, the ports and keys would no longer be those that the clients were given, and the file would be
    // written over at once.
    if (!json || !json->IsObject()) {
        throw std::runtime_error(Format("The ports and keys in {0} are damaged, so the sandbox does not start. Mend "
                                        "the file, or move it away to start with new ones, which the clients are "
                                        "then given again",
                                        path));
    }
    return std::move(*json);
}

std::optional<RsaKey> KeyIn(const Json& kept)
{
    if (!kept.Contains("key")) {
        return std::nullopt;
    }
    try {
        return RsaKey::FromPem(kept.Get("key").Text());
    } catch (const CryptoError&) {
        LogWarning("[Sandbox] The kept server key cannot be read, so a new one is made");
        return std::nullopt;
    }
}

} // namespace

Sandbox::Sandbox(SandboxOptions options)
    : m_Options(std::move(options)),
      m_Ids{std::make_unique<IdCounter>("account", 100'000),
            // Characters are 32-bit numbers to the client.
            std::make_unique<IdCounter>("character", 1000, std::numeric_limits<int32_t>::max()),
            std::make_unique<IdCounter>("order"), std::make_unique<IdCounter>("mail"),
            // The chat server reads its commands in the order of their names, of eight digits.
            std::make_unique<IdCounter>("chat server's command", 0, 99'999'999)},
      m_Clock(std::make_unique<ServerClock>())
{
    ReserveFixedIds();
    if (m_Options.DataFolder.empty()) {
        m_TemporaryData = std::make_unique<TemporaryFolder>();
        m_Options.DataFolder = m_TemporaryData->Root();
    }
    Directory::Create(m_Options.DataFolder);
    // What killed writes left: a file of the folder holds its old text or its new one whole, never a part of either.
    File::RemoveLeftoversIn(m_Options.DataFolder);
    m_Kept = std::make_unique<Json>(ReadKept(m_Options.DataFolder));
    m_Game = std::make_unique<GameHost>(m_Kept->Get("game_port").IntOr(0), KeyIn(*m_Kept));
    m_Http = std::make_unique<HttpHost>(m_Kept->Get("http_port").IntOr(0));
    try {
        m_Kept->Set("game_port", m_Game->Port());
        m_Kept->Set("http_port", m_Http->Port());
        m_Kept->Set("key", m_Game->Key().PrivatePem());
        if (m_Options.WhileStarting) {
            m_Options.WhileStarting(*this);
        }
        AddServices();
        File::WriteText(KeptPathIn(m_Options.DataFolder), m_Kept->DumpIndented(), File::Access::OwnerOnly);
        if (m_Options.BeforeServing) {
            m_Options.BeforeServing(*this);
        }
    } catch (...) {
        // No destructor runs for a sandbox that never was: the hosts refuse what waits for them before the services
        // that its requests would reach are gone.
        End();
        throw;
    }
    // Every handler and route is in place, and every file that holds ids has been read: what has come meanwhile waits
    // until now, rather than meeting no handler.
    m_Game->Open();
    m_Http->Open();
    for (const std::unique_ptr<Service>& service : m_Services) {
        service->StartServing();
    }
}

void Sandbox::ReserveFixedIds()
{
    // The players whom the services make up stand beside the real ones in the same messages: a character with the
    // bot's id would meet itself in battle, one with a sample city's owner's would find its city on the world map.
    IdCounter& characters = Ids(IdKind::Character);
    characters.Reserve(BattleService::BotId, BattleService::BotId, "the battle's bot");
    const auto [first, last] = WorldMapService::OtherPlayers();
    characters.Reserve(first, last, "the players of the world map's sample cities");
}

void Sandbox::Keep(const std::string& name, std::string value)
{
    m_Kept->Set(name, std::move(value));
}

void Sandbox::HandOut(const std::string& secret)
{
    const std::scoped_lock lock(m_HandedOutLock);
    m_HandedOut.push_back(secret);
}

std::vector<std::string> Sandbox::HandedOut() const
{
    std::vector<std::string> secrets;
    {
        const std::scoped_lock lock(m_HandedOutLock);
        secrets = m_HandedOut;
    }
    m_Game->ForEachSession([&](Session& session) {
        if (!session.SessionKey().empty()) {
            secrets.push_back(ToHex(session.SessionKey()));
        }
    });
    return secrets;
}

std::string Sandbox::Kept(const std::string& name, const std::function<std::string()>& make)
{
    const Json& kept = m_Kept->Get(name);
    if (kept.IsString()) {
        return kept.AsString();
    }
    std::string made = make();
    m_Kept->Set(name, made);
    return made;
}

Sandbox::~Sandbox()
{
    End();
}

void Sandbox::End()
{
    m_Http->Stop();
    m_Game->Stop();
    // A service may use those before it.
    while (!m_Services.empty()) {
        m_Services.pop_back();
    }
}

void Sandbox::AddServices()
{
    Add<ContentService>();
    Add<NameService>();
    Add<EntranceService>();
    Add<CollectorService>();
    Add<RecordStreamService>();
    Add<LogStoreService>();
    Add<PanicService>();
    Add<LogViewerService>();
    Add<AccountService>();
    Add<LoginService>();
    Add<ChatService>();
    Add<PayService>();
    Add<MailService>();
    Add<FileService>();
    Add<TranslateService>();
    Add<WorldMapService>();
    if (!m_Options.ContentFolder.empty()) {
        Add<CityService>();
        Add<BattleService>();
    }
}

} // namespace sandbox
