#pragma once

#include "core/module/IModule.h"
#include "core/singleton/Singleton.h"
#include "protocol/messages/Fwd.h"

#include <optional>
#include <string>

namespace Q7::ScriptGame {

/// Holds the online state that the server streams after the log-in, the latest message of each kind, and hands it to
/// the city's data managers when the server ends the stream. A module; main thread only.
class GameDataLayerModule final : public QEL::Singleton<GameDataLayerModule>, public QEL::IModule
{
public:
    void Init() override;
    void DeInit() override;

    /// The stream has ended and every manager has its data.
    bool Complete() const { return m_Complete; }
    /// Why the end of the stream could not be handled; nothing while it has not failed.
    const std::optional<std::string>& Failure() const { return m_Failure; }

    void OnOnlineCitySceneFinishNtf(const cspb::PlayerOnlineEndNtf& ntf);

private:
    void Forget();
    void HandOver();

    bool m_Complete = false;
    std::optional<std::string> m_Failure;
    base::Ptr<cspb::OnlineCitySceneNtf> m_OnlineCitySceneNtf;
    base::Ptr<cspb::OnlineGathersNtf> m_OnlineGatherNtf;
    base::Ptr<cspb::OnlineInteractionNtf> m_OnlineInteractionNtf;
    base::Ptr<cspb::WorkerAssignedNtf> m_WorkerAssignedNtf;
    base::Ptr<cspb::DistributionCenterInfoNtf> m_RationCenterInfoNtf;
    base::Ptr<cspb::DistributionCenterCookInfoNtf> m_CookInfoNtf;
    base::Ptr<cspb::GuideNtf> m_GuideNtf;
};

} // namespace Q7::ScriptGame
