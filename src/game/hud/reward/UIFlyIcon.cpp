/*
 * Plays one flight through a small state machine: icons spread from the start to random points,
 * rest there, then fly to a common end. `Start` copies the flight data into the members, prepares
 * and places the icons, and shows the window; showing resets the stage and timer, which `Update`
 * then advances. Hiding clears `IsPlaying`, which marks the window as free for another flight.
 * Positions are kept in screen pixels and become world positions only when an icon is placed.
 */
#include "game/hud/reward/UIFlyIcon.h"

#include "base/random/Random.h"
#include "base/text/Format.h"
#include "core/math/NumberHelpers.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/scene/Node.h"
#include "game/hud/reward/FlyIconConfig.h"
#include "protocol/messages/common.h"
#include "ui/UIHelper.h"
#include "ui/root/UICamera.h"
#include "ui/widgets/images/QELImage.h"

#include <algorithm>

namespace Q7::ScriptGame::FlyIcon {
namespace {

// Falls back to default values, so callers need no null check when no config is loaded.
const FlyIconConfig& Config()
{
    return SingletonConfig<FlyIconConfig>::OrDefaults();
}

// Draws points in the square around the circle and rejects those outside it, which spreads them
// evenly over the disc. About 79 percent (pi / 4) of the draws are accepted, so the loop rarely
// runs more than a few times.
Vector2 InsideUnitCircle()
{
    while (true) {
        const Vector2 draw(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
        if (draw.SqrMagnitude() <= 1) {
            return draw;
        }
    }
}

} // namespace

UIFlyIcon::UIFlyIcon()
{
    // `Start` uses the view right after `Initialize`, so loading must not be left for later.
    SyncLoad = true;
}

void UIFlyIcon::Start(const Ptr<UIFlyIconData>& data)
{
    Initialize(Format("UIFlyIcon_{0}", QEL::Common::GetRandomID()), data);
    if (!V) {
        return;
    }
    // The icons are set up and placed before the window is shown, so the last flight's icons are
    // not seen at their old places.
    InitFlyIcon();
    UpdateCanvasOrder();
    Show();
}

Vector3 UIFlyIcon::CalcFlyPosByLerp(Vector3 curPos, Vector3 endPos, float t)
{
    return Vector3::Lerp(curPos, endPos, std::clamp(t, 0.0f, 1.0f));
}

void UIFlyIcon::OnSetInitData()
{
    const Ptr<UIFlyIconData> data = GetData();
    if (!data) {
        return;
    }
    m_Item = data->Item;
    m_DisplayKey = data->DisplayKey;
    m_Count = data->Count;
    m_StartPos = data->StartPos;
    m_EndPos = data->EndPos;
}

void UIFlyIcon::OnLoad()
{
    V->ItemNode->GetNode()->SetActive(false);
    V->RssNode->SetActive(false);
    UpdateEnable = true;
    // The scales are read once per load and kept, while the radius and the durations are read from
    // the config whenever they are used.
    m_RssIconScale = Config().RssIconScale;
    m_ItemIconScale = Config().ItemIconScale;
}

void UIFlyIcon::OnShown()
{
    IsPlaying = true;
    m_Timer = 0;
    m_Stage = Stage::Explosion;
}

void UIFlyIcon::OnHidden()
{
    IsPlaying = false;
    m_Stage = Stage::None;
}

// An item is one cell whatever its count. For a resource the count is limited to 0 to 40, so 5000
// gives 40 icons and a negative count gives none, rather than a huge unsigned number.
std::size_t UIFlyIcon::IconCount() const
{
    if (m_Item) {
        return 1;
    }
    return static_cast<std::size_t>(std::clamp<std::int64_t>(m_Count, 0, MAX_RSS_ICON_COUNT));
}

void UIFlyIcon::InitFlyIcon()
{
    const Ref<Node> cell = V->ItemNode->GetNode();
    cell->SetActive(false);
    // Everything is hidden first, because the last flight may have shown an item, or more icons
    // than this one needs.
    for (const Ref<Node>& icon : m_RssIcons) {
        icon->SetActive(false);
    }
    if (m_Item) {
        V->ItemNode->SetItem(m_Item->id, m_Item->val, {}, false);
        V->ItemNode->SetItemSize(m_ItemIconScale);
        cell->SetActive(true);
        PlaceIcon(cell, m_StartPos);
    } else {
        const std::string iconPath = ToDisplayKeyAssetPath(m_DisplayKey, DisplayKeyType::Icon);
        for (std::size_t index = 0; index < IconCount(); ++index) {
            // Clones are made only when the kept icons run out: after a flight of 5, a flight of 8
            // reuses those and clones 3. A following flight of 2 leaves the other 6 hidden.
            if (index == m_RssIcons.size()) {
                m_RssIcons.push_back(UIHelper::Clone(V->RssNode));
            }
            const Ref<Node>& icon = m_RssIcons[index];
            icon->SetActive(true);
            icon->SetLocalPosition(Vector3::Zero);
            icon->SetLocalScale(Vector3(m_RssIconScale, m_RssIconScale, 1));
            PlaceIcon(icon, m_StartPos);
            // At once, as the item cell: a kept icon would show the last flight's picture until a load finished.
            ResourceMgr::LoadImage(UIHelper::GetComponent<QELImage>(icon, "Icon"), iconPath, false);
        }
    }
    CalcExplosionPos();
}

void UIFlyIcon::CalcExplosionPos()
{
    // Holds one target for each icon of this flight; `MoveIcons` takes its length as the number of
    // icons to move.
    m_ExplosionPos.clear();
    const float radius = Config().ExplosionRadius;
    for (std::size_t index = 0; index < IconCount(); ++index) {
        const Vector2 offset = InsideUnitCircle() * radius;
        m_ExplosionPos.emplace_back(m_StartPos.x + offset.x, m_StartPos.y + offset.y, m_StartPos.z);
    }
}

void UIFlyIcon::PlaceIcon(const Ref<Node>& icon, Vector3 screenPos) const
{
    const Ref<Camera> camera = UI::UICamera::Instance();
    if (!camera || !icon) {
        return;
    }
    icon->SetPosition(camera->ScreenToWorldPoint(Vector3(screenPos.x, screenPos.y, 0)));
    // The conversion may leave the icon at another depth, so its local z is set to 0 to keep it in
    // its parent's plane.
    Vector3 local = icon->LocalPosition();
    local.z = 0;
    icon->SetLocalPosition(local);
}

void UIFlyIcon::MoveIcons(Vector3 from, const std::vector<Vector3>& to, float t, bool towardsEnd) const
{
    const auto at = [&](std::size_t index) {
        const Vector3 spread = to.at(index);
        const Vector3 start = towardsEnd ? spread : from;
        const Vector3 end = towardsEnd ? m_EndPos : spread;
        return Vector3(start.x + t * (end.x - start.x), start.y + t * (end.y - start.y), 0);
    };
    if (m_Item) {
        if (!to.empty()) {
            PlaceIcon(V->ItemNode->GetNode(), at(0));
        }
        return;
    }
    // Both lengths are checked, since the kept icons can outnumber this flight's targets.
    for (std::size_t index = 0; index < to.size() && index < m_RssIcons.size(); ++index) {
        PlaceIcon(m_RssIcons[index], at(index));
    }
}

std::vector<Vector3> UIFlyIcon::IconScreenPositions() const
{
    std::vector<Vector3> positions;
    const Ref<Camera> camera = UI::UICamera::Instance();
    if (!camera || !V) {
        return positions;
    }
    if (m_Item) {
        positions.push_back(camera->WorldToScreenPoint(V->ItemNode->GetNode()->Position()));
        return positions;
    }
    // Stops at this flight's count, because icons kept from a larger flight are still in the list
    // but hidden.
    for (std::size_t index = 0; index < IconCount() && index < m_RssIcons.size(); ++index) {
        positions.push_back(camera->WorldToScreenPoint(m_RssIcons[index]->Position()));
    }
    return positions;
}

void UIFlyIcon::Update(float deltaTime)
{
    if (!IsPlaying) {
        return;
    }
    // The end stage lasts until the next update, which hides the window and so frees it for reuse.
    if (m_Stage == Stage::End) {
        Hide();
        return;
    }
    const FlyIconConfig& config = Config();
    // The stages are tested one after the other, not as alternatives, so a stage that runs out
    // hands over within the same call. The timer restarts at 0 each time, as every duration is
    // measured from its own stage's start.
    if (m_Stage == Stage::Explosion) {
        m_Timer += deltaTime;
        if (m_Timer > config.ExplosionTime) {
            m_Timer = 0;
            m_Stage = Stage::Delay;
        } else {
            MoveIcons(m_StartPos, m_ExplosionPos, std::clamp(m_Timer / config.ExplosionTime, 0.0f, 1.0f), false);
        }
    }
    if (m_Stage == Stage::Delay) {
        m_Timer += deltaTime;
        if (m_Timer > config.DelayTime) {
            m_Timer = 0;
            m_Stage = Stage::Fly;
        }
    }
    if (m_Stage == Stage::Fly) {
        m_Timer += deltaTime;
        if (m_Timer > config.FlyTime) {
            m_Timer = 0;
            m_Stage = Stage::End;
        } else {
            MoveIcons(m_StartPos, m_ExplosionPos, std::clamp(m_Timer / config.FlyTime, 0.0f, 1.0f), true);
        }
    }
}

} // namespace Q7::ScriptGame::FlyIcon
