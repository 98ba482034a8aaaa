/*
 * Takes the player from no connection to a character logged in at the game server, in three
 * stages: gateway, account, game server. Each stage starts once the one before returned Success;
 * the first other code is announced as a network event and becomes the node's result. The gateway
 * and game server stages turn callbacks into awaitable results: a handler fills a shared optional,
 * and the coroutine waits until it holds a value or the time limit passes.
 */
#include "boot/nodes/LoginFlowNode.h"

#include "boot/flow/FlowContext.h"
#include "boot/flow/FlowWait.h"
#include "core/events/ConnectionEvents.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "engine/tasks/Wait.h"
#include "net/connection/GameServer.h"
#include "net/events/NetEventMgr.h"
#include "online/handler/SDKHandler.h"
#include "online/login/LLogin.h"
#include "online/login/LoginAuthType.h"
#include "online/platform/AppInfos.h"
#include "sdk/auth/SDKAuth.h"
#include "ui/window/UIWnd.h"

#include <memory>
#include <optional>

namespace Q7::ScriptCore::BootFlow {

using base::Ptr;
using engine::Task;
using QEL::D;
using QEL::EventMgr;
using QEL::LLogin;
using QEL::NetEventMgr;
using QEL::NetEventType;
using QEL::SocketError;

Task<FlowCode> LoginFlowNode::OnStart(Ptr<FlowContext> context, std::any /*args*/)
{
    QEL::UI::UIWnd::OnGetBlurAssetPath = [] { return std::string(BlurAssetPath); };

    const FlowCode gateway = co_await ConnectGateway(context);
    if (gateway != FlowCode::Success) {
        NetEventMgr::I().Trigger(NetEventType::GSGatewayError, {static_cast<int64_t>(gateway)});
        co_return gateway;
    }
    const FlowCode account = co_await LoginSDK(context);
    if (account != FlowCode::Success) {
        NetEventMgr::I().Trigger(NetEventType::SDKLoginError, {static_cast<int64_t>(account)});
        co_return account;
    }
    const FlowCode server = co_await LoginGameServer(context);
    if (server == FlowCode::Success) {
        NetEventMgr::I().Trigger(NetEventType::LoginSuccess);
    } else {
        NetEventMgr::I().Trigger(NetEventType::ServerLoginError, {static_cast<int64_t>(server)});
    }
    co_return server;
}

Task<FlowCode> LoginFlowNode::ConnectGateway(Ptr<FlowContext> context)
{
    // The callback shares ownership of the slot, because an answer may come after the wait has
    // timed out and this coroutine has ended; it then writes to memory that still exists.
    const auto result = std::make_shared<std::optional<SocketError>>();
    LLogin::ConnectGateway([result](SocketError error) { *result = error; });
    if (!co_await WaitUntilWithin([result] { return result->has_value(); }, TimeLimit, context->CancellationToken())) {
        co_return FlowCode::GatewayTimeout;
    }
    if (**result != SocketError::Success) {
        NetEventMgr::I().Trigger(NetEventType::GSGatewayError);
        co_return FlowCode::GatewayError;
    }
    co_return FlowCode::Success;
}

Task<FlowCode> LoginFlowNode::LoginSDK(Ptr<FlowContext> /*context*/)
{
    LLogin& login = LLogin::I();
    const ZUB::Login::Platform platform = QEL::LoginAuthType::ToPlatform(login.LoginType());
    const QEL::LoginUserData userData = LLogin::GetAnonymousLoginUserData();
    int serverId = QEL::AppInfos::SelectServerID();
    // An id of 0 or less counts as no server chosen, so the server list is asked. A recommendation
    // of 0 is passed on to the log-in as it is; an empty optional ends the stage.
    if (serverId <= 0) {
        const std::optional<int> recommended = co_await QueryRecommendServerId();
        if (!recommended) {
            // The server list did not come within its limit, or the connection that was to bring it broke off.
            co_return QEL::GameServer::I().IsConnected() ? FlowCode::LoginTimeout : FlowCode::LoginFailed;
        }
        serverId = *recommended;
    }
    const Ptr<QEL::AuthCallBack> auth = co_await QEL::SDKHandler::I().AutoLogin(serverId, platform, userData);
    if (auth->Code == ZUB::AuthV3CallbackCode::AUTH_SUCCESS) {
        login.SetLoginAccountInfo(QEL::LoginAuthType::ToString(platform), std::to_string(auth->SelectedCharacterId));
        // The stage doesn't wait for this answer, so the flow may go on before the user info is
        // set. Data of another type stores an empty value.
        ZUB::SDKAuth::GetChannelUserInfo(
            platform, [](ZUB::AuthV3CallbackCode, const std::string&, const ZUB::AuthData& data) {
                const ZUB::SDKAuthChannelUserInfo* info = data.As<ZUB::SDKAuthChannelUserInfo>();
                LLogin::I().SetUserInfo(info ? std::optional(*info) : std::nullopt);
            });
        co_return FlowCode::Success;
    }
    // This code also logs the account out, but the result is SDKLoginFailed as for the other
    // failures.
    if (auth->Code == ZUB::AuthV3CallbackCode::AUTH_EMPTY_CHARACTER) {
        QEL::SDKHandler::I().Logout();
    }
    co_return FlowCode::SDKLoginFailed;
}

Task<FlowCode> LoginFlowNode::LoginGameServer(Ptr<FlowContext> context)
{
    // A connection that broke off during the account's log-in, on what the server sent, was announced to nobody: the
    // log-in would wait out its time for an answer that no connection can bring.
    if (!QEL::GameServer::I().IsConnected()) {
        D::I().Warning("[LoginFlowNode] the game server's connection ended before the log-in");
        co_return FlowCode::LoginFailed;
    }
    const auto result = std::make_shared<std::optional<FlowCode>>();
    // The answer belongs to this run: a context of its own, kept by the handler.
    EventMgr::I().RegisterEvent(this, [this, result, context](const QEL::TEventLoginResult& answer) {
        // The answer settles the log-in, so the disconnect handler goes first: a break-off before
        // the next poll would otherwise turn a stored Success into LoginFailed.
        EventMgr::I().UnregisterEvent<QEL::TEventGatewayDisconnect>(this);
        if (HandleLoginAckErrorCode(answer.ErrorCode)) {
            return;
        }
        if (answer.IsSucceed) {
            // EnterCityFlowNode picks the city by this id: 13111001 loads Q7_City_01, any other
            // value Q7_City_02.
            context->ContextData = answer.SceneId;
            *result = FlowCode::Success;
        } else {
            *result = FlowCode::LoginFailed;
        }
    });
    EventMgr::I().RegisterEvent<QEL::TEventGatewayDisconnect>(this, [result] { *result = FlowCode::LoginFailed; });
    // Sent after both handlers are registered, so that neither a quick answer nor a quick
    // disconnect is missed.
    LLogin::I().Login();
    if (!co_await WaitUntilWithin([result] { return result->has_value(); }, TimeLimit, context->CancellationToken())) {
        co_return FlowCode::LoginTimeout;
    }
    co_return **result;
}

Task<std::optional<int>> LoginFlowNode::QueryRecommendServerId()
{
    Task<std::optional<int>> query = LLogin::RequestRecommendServer();
    // The list comes over the game connection; once that has broken off, none can come.
    co_await engine::WaitUntil([&query] { return query.IsCompleted() || !QEL::GameServer::I().IsConnected(); });
    // Completion is tested rather than the connection, so a list that arrived just before the
    // break-off still counts. The await below then finds a finished task.
    if (!query.IsCompleted()) {
        co_return std::nullopt;
    }
    co_return co_await query;
}

bool LoginFlowNode::HandleLoginAckErrorCode(int errorCode)
{
    // Other codes, such as 0 or 5, return false and leave the outcome to the answer's IsSucceed.
    if (errorCode != -1) {
        return false;
    }
    NetEventMgr::I().Trigger(NetEventType::ServerMaintenance, {int64_t{0}});
    return true;
}

} // namespace Q7::ScriptCore::BootFlow
