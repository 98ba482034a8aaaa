#pragma once

#include "base/math/Vector3.h"
#include "game/Fwd.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <vector>

namespace cspb {
class IDVal;
} // namespace cspb

namespace Q7::ScriptGame::FlyIcon {

/// One flight: an item shown as one cell, or a resource as a spray of its icon. Positions are screen pixels.
struct UIFlyIconData : UIData
{
    /// Set for an item, none for a resource.
    Ptr<cspb::IDVal> Item;
    /// The resource's icon; 0 for an item.
    int DisplayKey = 0;
    /// The number of resource icons; 1 for an item.
    std::int64_t Count = 0;
    Vector3 StartPos;
    Vector3 EndPos;
};

struct UIFlyIconView : UIView
{
    UIFlyIconView() : UIView("FlyIcon/UIFlyIcon") {}

    /// The template of one resource icon, with its image "Icon".
    UIBind<Node> RssNode{this, "RssNode", false};
    UIBind<UIItemComponent> ItemNode{this, "ItemNode", false};
};

/// Sprays the icons of a flight around its start, pauses, and flies them to the end; then hides itself, ready for the
/// next flight. `FlyIconMgr` keeps these windows and drives them itself. Main thread only.
class UIFlyIcon final : public UIWndOf<UIFlyIconView, UIFlyIconData>
{
public:
    enum class Stage
    {
        None = 0,
        Explosion = 1,
        Delay = 2,
        Fly = 3,
        End = 4,
    };

    /// The most icons that one flight shows.
    static constexpr std::int64_t MAX_RSS_ICON_COUNT = 40;

    UIFlyIcon();

    /// Sets the flight up and shows the window.
    void Start(const Ptr<UIFlyIconData>& data);
    /// Clamps `t` to [0, 1].
    static Vector3 CalcFlyPosByLerp(Vector3 curPos, Vector3 endPos, float t);

    /// From the show to the hide.
    bool IsPlaying = false;
    Stage CurrentStage() const { return m_Stage; }
    /// The icons of the current flight, or the item cell; in screen pixels.
    std::vector<Vector3> IconScreenPositions() const;
    const std::vector<Vector3>& ExplosionPositions() const { return m_ExplosionPos; }
    /// The icon objects made so far, kept for the next flights.
    const std::vector<Ref<Node>>& RssIcons() const { return m_RssIcons; }

protected:
    void OnSetInitData() override;
    void OnLoad() override;
    void OnShown() override;
    void OnHidden() override;
    void Update(float deltaTime) override;

private:
    void InitFlyIcon();
    void CalcExplosionPos();
    std::size_t IconCount() const;
    void PlaceIcon(const Ref<Node>& icon, Vector3 screenPos) const;
    void MoveIcons(Vector3 from, const std::vector<Vector3>& to, float t, bool towardsEnd) const;

    Ptr<cspb::IDVal> m_Item;
    int m_DisplayKey = 0;
    std::int64_t m_Count = 0;
    Vector3 m_StartPos;
    Vector3 m_EndPos;
    std::vector<Vector3> m_ExplosionPos;
    std::vector<Ref<Node>> m_RssIcons;
    float m_RssIconScale = 1;
    float m_ItemIconScale = 1;
    float m_Timer = 0;
    Stage m_Stage = Stage::None;
};

} // namespace Q7::ScriptGame::FlyIcon
