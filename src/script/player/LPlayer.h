#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "protocol/messages/Fwd.h"
#include "script/Fwd.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Q7::ScriptCore {

struct TEventPlayerInfoReceived
{};

struct TEventPlayerPowerNtf
{};

/// The few facts about the player's own character that the whole client reads. They outlast a log-out, until the
/// server sends new ones. Main thread only.
class LPlayer final : public SingletonActivableModule<LPlayer>, public ILoginEvent
{
public:
    void Init() override;
    void DeInit() override;
    void SetActive(bool /*active*/) override { m_IsActive = true; }
    void OnLoginSucceed() override;

    void InitPlayerInfo(const Ptr<cspb::LoginAck>& loginAck);

    /// Where the answer to the last game log-in is read: the game log-in module, unless a test sets another.
    static std::function<Ptr<cspb::LoginAck>()> LastLoginAck;

    std::int64_t PlayerId = 0;
    std::string PlayerName;
    Ptr<cspb::UnifyPlayerHead> PlayerHeadInfo;
    std::int64_t Power = 0;

private:
    void OnPlayerSelfInfoAck(const cspb::PlayerInfoAck& ack);
    void OnPowerNtf(const cspb::PowerNtf& ntf);
};

} // namespace Q7::ScriptCore
