/*
 * Gathers the addresses, keys and identifiers of a running sandbox into one settings object for a
 * client. They are read from the sandbox's HTTP host, game host and services at the moment of the
 * call, so the result describes that run alone. The chat fields keep their defaults when the chat
 * server is unavailable.
 */
#include "sandbox/ClientSettingsFor.h"

#include "sandbox/Sandbox.h"
#include "sandbox/chat/ChatService.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/CollectorService.h"
#include "sandbox/services/LogStoreService.h"
#include "sandbox/services/LogViewerService.h"
#include "sandbox/services/PanicService.h"
#include "sandbox/services/RecordStreamService.h"

namespace sandbox {

QEL::ClientSettings ClientSettingsFor(const Sandbox& sandbox)
{
    QEL::ClientSettings settings;
    settings.SetNameService(sandbox.Http().Url());
    settings.ServerPublicKey = sandbox.Game().PublicKey();
    // Without its program there is no chat server to trust, and the client is told of none.
    if (ChatService::IsAvailable()) {
        settings.ChatDomain = ChatService::Domain;
        settings.ChatRoomDomain = ChatService::RoomDomain;
        settings.ChatSystemSender = ChatService::SystemSender;
        settings.ChatServiceNick = ChatService::ServiceNick;
        settings.ChatAuthorityFile = sandbox.Get<ChatService>().AuthorityFile();
    }
    settings.LogSecretKey = sandbox.Get<CollectorService>().SigningKey;
    settings.Services.RecordStreamEndpoint = sandbox.Http().Url(RecordStreamService::kPath);
    settings.Services.RecordStreamPoolId = sandbox.Get<RecordStreamService>().PoolId;
    settings.Services.LogStorageEndpoint = sandbox.Http().Url();
    // The bucket is the service's path without its first character: a path of "/store" would give
    // "store". An empty path would make substr throw.
    settings.Services.LogBucket = std::string(LogStoreService::kPath).substr(1);
    settings.Services.PanicUploadUrl = sandbox.Http().Url(PanicService::kUploadPath);
    // The {0} goes into the setting as literal text; nothing is formatted here.
    settings.Services.PanicWebhookUrl = sandbox.Http().Url(PanicService::kRobotPath) + "?access_token={0}";
    settings.RemoteConsoleKey = sandbox.Get<LogViewerService>().Key;
    settings.RemoteConsolePort = sandbox.Get<LogViewerService>().Port();
    return settings;
}

} // namespace sandbox
