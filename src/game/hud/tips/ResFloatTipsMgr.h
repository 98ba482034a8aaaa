#pragma once

#include "base/math/Vector3.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "core/pool/CachePool.h"
#include "game/Fwd.h"
#include "game/hud/tips/ResFloatTipsTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace Q7::ScriptGame {

class UIResFloatTipsBaseContainer;
class UIResFloatTipsWnd;

/// Floats short texts with an optional resource icon up from a point of the screen or of the world. It queues them,
/// staggers those that start at one place, hurries a crowded place along, and reuses the panels. Main thread only.
///
///     ResFloatTipsMgr::I().ShowResFloatTipsByWorldPos(hut->Position(), "+30", woodIcon);
class ResFloatTipsMgr final : public SingletonModule<ResFloatTipsMgr>, public IFrameUpdateEvent
{
public:
    void Init() override;
    /// Drops every tip, queued or running, and the idle panels.
    void DeInit() override;
    void Update(float dt) override;

    void ShowResFloatTipsByWorldPos(Vector3 worldPos, const std::string& tipsStr, std::optional<int> resDisplayKey = {},
                                    ResFloatTipsStyle tipsStyle = ResFloatTipsStyle::Normal);
    void ShowResFloatTipsByScreenPos(Vector3 screenPos, const std::string& tipsStr,
                                     std::optional<int> resDisplayKey = {},
                                     ResFloatTipsStyle tipsStyle = ResFloatTipsStyle::Normal);
    /// Ends the running tips of a style at the next frame.
    void HideTips(ResFloatTipsStyle needCloseTipsStyle);
    void HideAllTips();

    /// The open window, else a new one.
    Ptr<UIResFloatTipsWnd> GetFloatTipsWnd();
    void EnqueueTipsData(ResFloatTipsData newFloatTipsData);
    static bool CheckFloatTipsInSavePos(const ResFloatTipsData& a, const ResFloatTipsData& b);
    void PlayFloatTips(const ResFloatTipsData& floatTipsData);
    Ptr<UIResFloatTipsBaseContainer> CreateNewFloatTipsContainer(const ResFloatTipsData& floatTipsData);
    void OnContainerAnimCompleted(const Ptr<UIResFloatTipsBaseContainer>& tipsContainer);
    void ReleaseFloatTipsGo(const Ptr<UIResFloatTipsBaseContainer>& tipsContainer);

    const std::vector<Ptr<UIResFloatTipsBaseContainer>>& RunningTips() const { return m_RunningTipsContainerList; }
    const std::vector<ResFloatTipsData>& WaitingTips() const { return m_WaitingTipsDataList; }

private:
    using PanelCache = QEL::CachePool<Ptr<UIResFloatTipsBaseContainer>, ResFloatTipsData, ResFloatTipsStyle>;

    void Enqueue(Vector3 localPos, const std::string& tipsStr, std::optional<int> resDisplayKey,
                 ResFloatTipsStyle tipsStyle);

    std::vector<Ptr<UIResFloatTipsBaseContainer>> m_RunningTipsContainerList;
    std::vector<ResFloatTipsData> m_WaitingTipsDataList;
    Ptr<PanelCache> m_TipsGoCachePool;
    std::vector<Ptr<UIResFloatTipsBaseContainer>> m_NeedReleaseTipsContainerList;
};

} // namespace Q7::ScriptGame
