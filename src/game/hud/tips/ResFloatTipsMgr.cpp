/*
 * Turns a request for a floating text into a queued record, and later into a panel that plays it.
 * A world point becomes a screen point, then a point in the window's root, and the record joins
 * the waiting list with a start time in milliseconds. On each frame Update first forgets the
 * panels that finished, then starts waiting tips if there is room, then advances the running ones.
 * A finished panel reports back, goes to the pool at once and leaves the running list on the next
 * frame.
 */
#include "game/hud/tips/ResFloatTipsMgr.h"

#include "core/singleton/SingletonConfig.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/hud/tips/UIResFloatTipsContainers.h"
#include "game/hud/tips/UIResFloatTipsWnd.h"
#include "net/time/GameTime.h"
#include "ui/root/UICamera.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame {
namespace {

const ResFloatTipsConfig& Config()
{
    return SingletonConfig<ResFloatTipsConfig>::OrDefaults();
}

} // namespace

void ResFloatTipsMgr::Init()
{
    m_RunningTipsContainerList.clear();
    m_WaitingTipsDataList.clear();
    m_NeedReleaseTipsContainerList.clear();
    // The pool calls back into this object for new panels, so it must not outlive the manager. The
    // factory ignores the style and yields null when the window cannot be had.
    m_TipsGoCachePool =
        New<PanelCache>(1, Config().MaxShowCount, [this](const ResFloatTipsStyle&, const ResFloatTipsData& data) {
            return CreateNewFloatTipsContainer(data);
        });
}

void ResFloatTipsMgr::DeInit()
{
    m_RunningTipsContainerList.clear();
    m_NeedReleaseTipsContainerList.clear();
    m_WaitingTipsDataList.clear();
    // The emptied pool object stays in place, so PlayFloatTips goes on using it without calling
    // Init.
    if (m_TipsGoCachePool) {
        m_TipsGoCachePool->ClearAll();
    }
}

Ptr<UIResFloatTipsWnd> ResFloatTipsMgr::GetFloatTipsWnd()
{
    if (Ptr<UIResFloatTipsWnd> window = UI::WndMgr::Get<UIResFloatTipsWnd>()) {
        return window;
    }
    // Only a window opened here gets the callback. The panels live under it, so DeInit has to
    // forget them when it is destroyed, or the lists and the pool would keep panels of a dead
    // window.
    Ptr<UIResFloatTipsWnd> window = UI::WndMgr::Show<UIResFloatTipsWnd>();
    if (window) {
        window->OnDestroyCb = {this, &ResFloatTipsMgr::DeInit};
    }
    return window;
}

void ResFloatTipsMgr::ShowResFloatTipsByWorldPos(Vector3 worldPos, const std::string& tipsStr,
                                                 std::optional<int> resDisplayKey, ResFloatTipsStyle tipsStyle)
{
    GetFloatTipsWnd();
    // Without a main camera there is no screen point to compute, and the tip is dropped.
    const Ref<Camera> camera = Camera::Main();
    if (!camera) {
        return;
    }
    ShowResFloatTipsByScreenPos(camera->WorldToScreenPoint(worldPos), tipsStr, resDisplayKey, tipsStyle);
}

void ResFloatTipsMgr::ShowResFloatTipsByScreenPos(Vector3 screenPos, const std::string& tipsStr,
                                                  std::optional<int> resDisplayKey, ResFloatTipsStyle tipsStyle)
{
    const Ptr<UIResFloatTipsWnd> window = GetFloatTipsWnd();
    if (!window || !window->V) {
        return;
    }
    // Start points are kept in the coordinates of the tips root, so that distances between tips
    // compare like with like. The UI camera does this step, whichever camera produced the screen
    // point. With no rectangle or no conversion the tip is dropped.
    const Ref<RectTransform> root = window->V->GoTipsRoot->GetComponent<RectTransform>();
    const Ref<Camera> camera = UI::UICamera::Instance();
    const std::optional<Vector2> local =
        root ? root->ScreenToLocal(Vector2(screenPos.x, screenPos.y), camera.Get()) : std::nullopt;
    if (!local) {
        return;
    }
    Enqueue(Vector3(local->x, local->y, 0), tipsStr, resDisplayKey, tipsStyle);
}

void ResFloatTipsMgr::Enqueue(Vector3 localPos, const std::string& tipsStr, std::optional<int> resDisplayKey,
                              ResFloatTipsStyle tipsStyle)
{
    ResFloatTipsData data;
    data.IconDisplayKey = resDisplayKey;
    data.TipsStr = tipsStr;
    data.TipsStyle = tipsStyle;
    data.StartPos = localPos;
    // EnqueueTipsData may move this later to keep tips apart.
    data.StartTime = GameTime::I().LocalTime();
    EnqueueTipsData(std::move(data));
}

bool ResFloatTipsMgr::CheckFloatTipsInSavePos(const ResFloatTipsData& a, const ResFloatTipsData& b)
{
    // The limit is inclusive: with the default of 50, starts at (0, 0) and (30, 40) are one place.
    // Start points are compared, not current heights, so a tip that has already risen still
    // counts.
    return (a.StartPos - b.StartPos).Magnitude() <= Config().SamePosCheckDistance;
}

void ResFloatTipsMgr::EnqueueTipsData(ResFloatTipsData newFloatTipsData)
{
    const ResFloatTipsConfig& config = Config();
    // With nothing running, each queued tip at the same place adds one interval. The defaults give
    // 3000 ms, so a third tip there starts 6000 ms after it was requested.
    if (m_RunningTipsContainerList.empty()) {
        const auto samePlace = std::ranges::count_if(m_WaitingTipsDataList, [&](const ResFloatTipsData& waiting) {
            return CheckFloatTipsInSavePos(waiting, newFloatTipsData);
        });
        newFloatTipsData.StartTime += samePlace * config.AnimIntervalInSamePos();
    }

    // Of the running tips at this place, the one with the smallest start time is the one measured.
    Ptr<UIResFloatTipsBaseContainer> earliest;
    for (const Ptr<UIResFloatTipsBaseContainer>& running : m_RunningTipsContainerList) {
        if (CheckFloatTipsInSavePos(running->FloatTipsData(), newFloatTipsData) &&
            (!earliest || running->FloatTipsData().StartTime < earliest->FloatTipsData().StartTime)) {
            earliest = running;
        }
    }
    const Ref<RectTransform> root = earliest ? earliest->RootRectTransform() : nullptr;
    // AnimDistance is the divisor below, so zero must not get through. A panel without a rectangle
    // adds no delay.
    if (root && config.AnimDistance > 0) {
        const float risen = std::abs(root->AnchoredPosition().y - earliest->FloatTipsData().StartPos.y);
        if (root->Size().y > risen) {
            newFloatTipsData.StartTime +=
                static_cast<std::int64_t>(risen / config.AnimDistance * config.AnimDuration * 1000);
        }
    }

    m_WaitingTipsDataList.push_back(std::move(newFloatTipsData));
    // Update takes tips from the front, so the earliest start must come first. The sort is stable,
    // which keeps tips with equal times in the order they were requested.
    std::ranges::stable_sort(m_WaitingTipsDataList, {}, &ResFloatTipsData::StartTime);
}

void ResFloatTipsMgr::Update(float dt)
{
    // This must come before new tips start. A finished panel is already back in the pool, so a tip
    // started first could reuse it, and the erase would then drop that new tip from the running
    // list.
    for (const Ptr<UIResFloatTipsBaseContainer>& released : m_NeedReleaseTipsContainerList) {
        std::erase(m_RunningTipsContainerList, released);
    }
    m_NeedReleaseTipsContainerList.clear();

    const ResFloatTipsConfig& config = Config();
    // The running count is compared once, ahead of the batch; the batch itself is bounded by
    // MaxShowCountInSameFrame and by the length of the queue.
    if (!m_WaitingTipsDataList.empty() && static_cast<int>(m_RunningTipsContainerList.size()) < config.MaxShowCount) {
        for (int started = 0; started < config.MaxShowCountInSameFrame && !m_WaitingTipsDataList.empty(); ++started) {
            // A copy goes in because PlayFloatTips changes the queue, and a reference to its front
            // would not survive that.
            PlayFloatTips(ResFloatTipsData(m_WaitingTipsDataList.front()));
        }
    }

    // Walks a copy, because a tip that finishes calls back into this manager from inside
    // RefreshAnimDisplay.
    for (const Ptr<UIResFloatTipsBaseContainer>& running : std::vector(m_RunningTipsContainerList)) {
        running->RefreshAnimDisplay(dt);
    }
}

// The start time is not tested here: a tip gets its panel as soon as there is room, and the panel
// stays transparent until its time comes. Meanwhile it already counts as running and as part of
// the crowd at its place.
void ResFloatTipsMgr::PlayFloatTips(const ResFloatTipsData& floatTipsData)
{
    std::vector<Ptr<UIResFloatTipsBaseContainer>> samePlace;
    for (const Ptr<UIResFloatTipsBaseContainer>& running : m_RunningTipsContainerList) {
        if (CheckFloatTipsInSavePos(running->FloatTipsData(), floatTipsData)) {
            samePlace.push_back(running);
        }
    }
    // The new tip is not counted yet. With the limit at 5, the sixth tip at a place speeds up the
    // five before it and itself starts at normal speed.
    if (static_cast<int>(samePlace.size()) >= Config().SamePosMaxShowCount) {
        for (const Ptr<UIResFloatTipsBaseContainer>& crowded : samePlace) {
            crowded->SpeedUpAnim();
        }
    }

    if (!m_TipsGoCachePool) {
        Init();
    }
    const Ptr<UIResFloatTipsBaseContainer> panel = m_TipsGoCachePool->Get(floatTipsData.TipsStyle, floatTipsData);
    if (panel) {
        panel->StartFloatAnim(floatTipsData, {this, &ResFloatTipsMgr::OnContainerAnimCompleted});
        m_RunningTipsContainerList.push_back(panel);
    }
    // The tip leaves the queue even when no panel came, so the loop in Update does not meet it
    // again. It is found by value; equal records are interchangeable, so removing the first match
    // is enough.
    const auto waiting = std::ranges::find(m_WaitingTipsDataList, floatTipsData);
    if (waiting != m_WaitingTipsDataList.end()) {
        m_WaitingTipsDataList.erase(waiting);
    }
}

Ptr<UIResFloatTipsBaseContainer> ResFloatTipsMgr::CreateNewFloatTipsContainer(const ResFloatTipsData& /*data*/)
{
    const Ptr<UIResFloatTipsWnd> window = GetFloatTipsWnd();
    return window && window->V ? window->CreateNormalTemplate() : nullptr;
}

// Runs inside RefreshAnimDisplay, while Update is walking the running tips. The panel is therefore
// only noted for removal here, and the next Update takes it off the list.
void ResFloatTipsMgr::OnContainerAnimCompleted(const Ptr<UIResFloatTipsBaseContainer>& tipsContainer)
{
    m_NeedReleaseTipsContainerList.push_back(tipsContainer);
    ReleaseFloatTipsGo(tipsContainer);
}

void ResFloatTipsMgr::ReleaseFloatTipsGo(const Ptr<UIResFloatTipsBaseContainer>& tipsContainer)
{
    // The panel is not disabled, only parked far away until it is used again. The pool files it
    // under the style of the tip it played, the same key that Get was called with.
    tipsContainer->MoveToOutOfScree();
    if (m_TipsGoCachePool) {
        m_TipsGoCachePool->Release(tipsContainer->FloatTipsData().TipsStyle, tipsContainer);
    }
}

void ResFloatTipsMgr::HideTips(ResFloatTipsStyle needCloseTipsStyle)
{
    // KillAnim only marks a panel as finished and leaves this list alone. Tips still waiting in
    // the queue are not touched and play later.
    for (const Ptr<UIResFloatTipsBaseContainer>& running : m_RunningTipsContainerList) {
        if (running->FloatTipsData().TipsStyle == needCloseTipsStyle) {
            running->KillAnim();
        }
    }
}

// Like HideTips, this reaches running tips only; the waiting list is kept.
void ResFloatTipsMgr::HideAllTips()
{
    for (const Ptr<UIResFloatTipsBaseContainer>& running : m_RunningTipsContainerList) {
        running->KillAnim();
    }
}

} // namespace Q7::ScriptGame
