#pragma once

#include "base/math/Vector3.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"
#include "protocol/messages/common.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Q7::ScriptGame::FlyIcon {

class UIFlyIcon;
struct UIFlyIconData;

/// Sends assets flying to where the HUD counts them: resources as a spray of icons, items as one cell. Positions are in
/// the UI camera's world (`ShowFromUI`), in the city's world (`ShowFromScene`) or in screen pixels where said. Keeps
/// the flight windows for reuse. Main thread only.
///
///     FlyIconMgr::I().ShowFromUI(XCfg::RssIDType::RssIDWood, 30, button->Position());
class FlyIconMgr final : public SingletonModule<FlyIconMgr>
{
public:
    void Init() override;
    /// Destroys every flight window.
    void DeInit() override;

    void ShowFromUI(std::int64_t id, std::int64_t val, Vector3 startPos, std::optional<Vector3> endPos = {});
    /// Nothing for none, nor for a resource without a row.
    void ShowFromUI(const Ptr<cspb::IDVal>& item, Vector3 startPos, std::optional<Vector3> endPos = {});
    void ShowFromUI(const std::vector<Ptr<cspb::IDVal>>& items, Vector3 startPos);
    /// `count` icons between two screen points.
    void ShowFromUI(int displayKey, Vector3 startPos, Vector3 endPos, std::int64_t count);

    void ShowFromScene(const Ptr<cspb::IDVal>& item, Vector3 startPos);
    void ShowFromScene(const std::vector<Ptr<cspb::IDVal>>& items, Vector3 startPos);
    void ShowFromScene(int displayKey, Vector3 startPos, Vector3 endPos, std::int64_t count);

    void CreateFlyIcon(const Ptr<UIFlyIconData>& data);
    /// Where in the UI camera's world the asset is counted.
    static Vector3 GetEndPos(const cspb::IDVal& item);
    /// How many icons an amount of a resource shows.
    static std::int64_t GetRssShowCount(const cspb::IDVal& rss);

    const std::vector<Ptr<UIFlyIcon>>& FlyIcons() const { return m_FlyIcons; }

private:
    static constexpr std::size_t kMaxPooledRecords = 10000;

    std::vector<Ptr<UIFlyIcon>> m_FlyIcons;
    /// Records for the id and amount overload, so that a flight allocates none.
    std::vector<Ptr<cspb::IDVal>> m_IDValPool;
};

} // namespace Q7::ScriptGame::FlyIcon
