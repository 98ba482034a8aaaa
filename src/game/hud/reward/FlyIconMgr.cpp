/*
 * Turns a reward or a display key into a flight and hands it to a window that plays it. The
 * overloads funnel into `CreateFlyIcon`: scene positions are first projected through the city's
 * camera, amounts become an icon count, and an end that is not given is looked up from the HUD.
 * Flights are stored in screen pixels, so UI world positions are converted just before the window
 * gets them. Windows and id records are kept between calls, and `DeInit` gives both up.
 */
#include "game/hud/reward/FlyIconMgr.h"

#include "config/tables/assets.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/render/Camera.h"
#include "game/hud/HudMgr.h"
#include "game/hud/reward/FlyIconConfig.h"
#include "game/hud/reward/UIFlyIcon.h"
#include "game/kit/config/ConfigUtil.h"
#include "protocol/messages/common.h"
#include "script/camera/CameraMgr.h"
#include "ui/root/UICamera.h"

#include <algorithm>

namespace Q7::ScriptGame::FlyIcon {
namespace {

// Like the two helpers below, gives the zero vector while there is no camera, so a flight is then
// still created but with its positions at zero.
Vector3 UIWorldToScreen(Vector3 position)
{
    const Ref<Camera> camera = UI::UICamera::Instance();
    return camera ? camera->WorldToScreenPoint(position) : Vector3::Zero;
}

Vector3 SceneToScreen(Vector3 position)
{
    const Ref<Camera>& camera = CameraMgr::I().BindCamera();
    return camera ? camera->WorldToScreenPoint(position) : Vector3::Zero;
}

Vector3 ScreenToUIWorld(Vector3 position)
{
    const Ref<Camera> camera = UI::UICamera::Instance();
    return camera ? camera->ScreenToWorldPoint(position) : Vector3::Zero;
}

} // namespace

void FlyIconMgr::Init()
{
    m_FlyIcons.clear();
    m_IDValPool.clear();
}

void FlyIconMgr::DeInit()
{
    // The windows are destroyed explicitly before the list lets go of them; clearing the list
    // alone would only drop these references.
    for (const Ptr<UIFlyIcon>& window : m_FlyIcons) {
        window->Destroy();
    }
    m_FlyIcons.clear();
    m_IDValPool.clear();
}

void FlyIconMgr::ShowFromUI(std::int64_t id, std::int64_t val, Vector3 startPos, std::optional<Vector3> endPos)
{
    Ptr<cspb::IDVal> record;
    if (m_IDValPool.empty()) {
        record = New<cspb::IDVal>();
    } else {
        // The record leaves the pool before it is used, so a nested call could not pick up the
        // same one and overwrite its id and amount.
        record = std::move(m_IDValPool.back());
        m_IDValPool.pop_back();
    }
    record->id = id;
    record->val = val;
    ShowFromUI(record, startPos, endPos);
    // Blanked before it goes back, so no old id or amount waits in the pool. This is possible only
    // because the item overload keeps no reference to the record.
    record->id = 0;
    record->val = 0;
    if (m_IDValPool.size() < kMaxPooledRecords) {
        m_IDValPool.push_back(std::move(record));
    }
}

void FlyIconMgr::ShowFromUI(const Ptr<cspb::IDVal>& item, Vector3 startPos, std::optional<Vector3> endPos)
{
    if (!item) {
        return;
    }
    Ptr<UIFlyIconData> data = New<UIFlyIconData>();
    if (ConfigUtil::GetAssetType(*item) == AssetConfigType::Rss) {
        const Ptr<XCfg::Rss> row = XCfg::Rss::I().Get(item->id);
        // Without a row there is no display key and so no picture to fly; the flight is dropped
        // before any window is taken.
        if (!row) {
            return;
        }
        data->DisplayKey = row->Displaykey;
        // The amount itself is not shown for a resource, only translated into a number of icons,
        // which the window limits further.
        data->Count = GetRssShowCount(*item);
    } else {
        // The window keeps its own copy: a pooled record is reused.
        Ptr<cspb::IDVal> copy = New<cspb::IDVal>();
        copy->id = item->id;
        copy->val = item->val;
        data->Item = copy;
        data->Count = 1;
    }
    // Both ends go through the same conversion, since `GetEndPos` answers in the UI camera's world
    // just as callers pass their positions.
    data->StartPos = UIWorldToScreen(startPos);
    data->EndPos = UIWorldToScreen(endPos ? *endPos : GetEndPos(*item));
    CreateFlyIcon(data);
}

void FlyIconMgr::ShowFromUI(const std::vector<Ptr<cspb::IDVal>>& items, Vector3 startPos)
{
    for (const Ptr<cspb::IDVal>& item : items) {
        ShowFromUI(item, startPos);
    }
}

// Takes screen points as they are: there is no conversion and no lookup of the amount, so `count`
// goes to the window unchanged.
void FlyIconMgr::ShowFromUI(int displayKey, Vector3 startPos, Vector3 endPos, std::int64_t count)
{
    Ptr<UIFlyIconData> data = New<UIFlyIconData>();
    data->DisplayKey = displayKey;
    data->Count = count;
    data->StartPos = startPos;
    data->EndPos = endPos;
    CreateFlyIcon(data);
}

void FlyIconMgr::ShowFromScene(const Ptr<cspb::IDVal>& item, Vector3 startPos)
{
    // The item overload expects a UI world position and projects it to the screen itself, hence
    // the detour from scene to screen to UI world.
    ShowFromUI(item, ScreenToUIWorld(SceneToScreen(startPos)));
}

void FlyIconMgr::ShowFromScene(const std::vector<Ptr<cspb::IDVal>>& items, Vector3 startPos)
{
    for (const Ptr<cspb::IDVal>& item : items) {
        ShowFromScene(item, startPos);
    }
}

void FlyIconMgr::ShowFromScene(int displayKey, Vector3 startPos, Vector3 endPos, std::int64_t count)
{
    ShowFromUI(displayKey, SceneToScreen(startPos), SceneToScreen(endPos), count);
}

void FlyIconMgr::CreateFlyIcon(const Ptr<UIFlyIconData>& data)
{
    if (!data) {
        return;
    }
    // The first window that is not playing is restarted, so the list grows only to the largest
    // number of flights that overlapped. Three flights at once make three windows; a fourth after
    // they end reuses the first.
    const auto idle = std::ranges::find_if(m_FlyIcons, [](const Ptr<UIFlyIcon>& window) { return !window->IsPlaying; });
    if (idle != m_FlyIcons.end()) {
        (*idle)->Start(data);
        return;
    }
    Ptr<UIFlyIcon> window = New<UIFlyIcon>();
    window->Start(data);
    m_FlyIcons.push_back(std::move(window));
}

Vector3 FlyIconMgr::GetEndPos(const cspb::IDVal& item)
{
    const HudMgr& hud = HudMgr::I();
    switch (ConfigUtil::GetAssetType(item)) {
    case AssetConfigType::Item:
        return hud.GetScreenBottomCenter();
    case AssetConfigType::Rss: {
        if (item.id == XCfg::RssIDType::RssIDFood) {
            return hud.GetFoodNodePos();
        }
        if (item.id == XCfg::RssIDType::RssIDDiamond) {
            return hud.GetDiamondNodePos();
        }
        const Ptr<FlyIconConfig> config = SingletonConfig<FlyIconConfig>::I();
        // Food and diamonds have counters of their own and are tested first, so listing them in
        // `RssInHud` has no effect. A resource that is not listed, or a missing config, leads to
        // the bottom centre.
        if (config && std::ranges::find(config->RssInHud, item.id) != config->RssInHud.end()) {
            return hud.GetWoodNodePos();
        }
        return hud.GetScreenBottomCenter();
    }
    default:
        return Vector3::Zero;
    }
}

// Without a config or intervals for the resource, the amount is the count. Otherwise the first
// matching interval decides: with [0, 100) showing 5 and [100, 1000) showing 10, an amount of 99
// gives 5 and 100 gives 10.
std::int64_t FlyIconMgr::GetRssShowCount(const cspb::IDVal& rss)
{
    const Ptr<FlyIconConfig> config = SingletonConfig<FlyIconConfig>::I();
    if (!config) {
        return rss.val;
    }
    const auto scale = std::ranges::find(config->RssNumScales, rss.id, &FlyIconConfig::RssNumScale::RssId);
    if (scale == config->RssNumScales.end() || scale->IntervalScale.empty()) {
        return rss.val;
    }
    for (const FlyIconConfig::IntervalScale& interval : scale->IntervalScale) {
        if (interval.MinNum <= rss.val && rss.val < interval.MaxNum) {
            return interval.ShowNum;
        }
    }
    // An amount that no interval holds takes the last one's number, so with the intervals above
    // 5000 still gives 10. The list's order therefore matters.
    return scale->IntervalScale.back().ShowNum;
}

} // namespace Q7::ScriptGame::FlyIcon
