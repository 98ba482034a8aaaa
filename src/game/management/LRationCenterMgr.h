#pragma once

#include "core/singleton/Singleton.h"
#include "game/Fwd.h"

#include <cstdint>

namespace cspb {
class DistributionCenterAdjustReq;
class DistributionCenterCookInfoNtf;
class DistributionCenterCookingReq;
class DistributionCenterInfo;
class DistributionCenterInfoNtf;
class DistributionCenterInfoReq;
class DistributionCenterSetAutoCookReq;
} // namespace cspb

namespace Q7::ScriptGame {

/// A new ration data has been stored.
struct TEventOnRationDataChange
{};

/// The ration centre: the city's food store, its cooking, and the ration menu that sets how much every worker eats.
/// The server owns all of it; the requests have no reply, and every change comes back as a notification. Main thread
/// only.
///
///     LRationCenterMgr::I().RequestCook(3, false);   // three batches
class LRationCenterMgr final : public Singleton<LRationCenterMgr>
{
public:
    /// Either record may be none until the server sends one.
    void Init(const Ptr<cspb::DistributionCenterInfo>& rationData,
              const Ptr<cspb::DistributionCenterCookInfoNtf>& cookData);
    void DeInit();

    const Ptr<cspb::DistributionCenterInfo>& GetRationData() const { return m_RationData; }
    const Ptr<cspb::DistributionCenterCookInfoNtf>& GetCookData() const { return m_CookData; }

    /// The days that the food lasts at the current menu, rounded up: 0 without ration data; the server's count when
    /// the menu has no row, or there is nobody or nothing to feed.
    std::int32_t GetFoodRemainDays() const;

    void RequestRationData();
    void RequestCook(std::int64_t cookNum, bool isAuto);
    void RequestRationAdjust(std::int32_t adjustCfgId);
    void RequestRationAutoCook(bool isAuto);

private:
    void OnRationDataNtf(const Ptr<cspb::DistributionCenterInfoNtf>& ntf);
    void OnCookDataNtf(const Ptr<cspb::DistributionCenterCookInfoNtf>& ntf);

    Ptr<cspb::DistributionCenterInfo> m_RationData;
    Ptr<cspb::DistributionCenterInfoReq> m_RationDataReq;
    Ptr<cspb::DistributionCenterCookingReq> m_CookingReq;
    Ptr<cspb::DistributionCenterAdjustReq> m_RationAdjustReq;
    Ptr<cspb::DistributionCenterSetAutoCookReq> m_RationCookAutoReq;
    Ptr<cspb::DistributionCenterCookInfoNtf> m_CookData;
};

} // namespace Q7::ScriptGame
