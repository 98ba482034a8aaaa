#pragma once

#include "base/math/Vector3.h"
#include "game/Fwd.h"
#include "game/hud/locator/LocatorTriggerMgr.h"

#include <functional>
#include <optional>
#include <vector>

namespace Q7::ScriptGame {

/// A point of interest on the exploration sea, as the trigger sees it.
struct ExploreLocatorUnit
{
    std::int64_t Id = 0;
    Vector3 Pos;
    bool IsShowBubble = false;
};

/// Offers the exploration sea's points whose bubbles show to the arrow of the exploration cursor. One empty object
/// stands in for every point as the arrow's target. Main thread only.
class ExploreLocatorTrigger final : public ILocatorTrigger
{
public:
    static constexpr Vector3 MainBuildingPos{200, 0, 200};
    static constexpr int kCursorCfgId = 2;

    /// The exploration map's units, none while it has no list; the exploration installs it.
    static inline std::function<std::optional<std::vector<ExploreLocatorUnit>>()> Units;

    void Init() override;
    void DeInit() override;
    bool Dirty() const override { return m_Dirty; }
    void SetDirty(bool dirty) override { m_Dirty = dirty; }
    void Refresh(int type) override;
    CheckFunc GetCheckFunc(int type, int unitType) override;
    bool NeedRefresh() override;

    const Ref<Node>& Proxy() const { return m_Proxy; }

private:
    bool m_Dirty = true;
    Ref<Node> m_Proxy;
};

} // namespace Q7::ScriptGame
