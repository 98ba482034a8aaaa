/*
 * Lays a button with a pointing finger over a city entity, a bubble or a window's element, and
 * passes the player's tap on to the real target. UIGuideTrace owns the nodes and turns pointer
 * events into subjects; UIGuideTraceLogic subscribes to them in Start, finds the target by
 * category and tells the window where the button goes. Update compares whether the target shows
 * with the last answer, and hides the trace or places it afresh. m_Showing changes with each
 * start, return and hide, which is how a waiting PlaceWhenStill learns that it is out of date.
 */
#include "game/guide/UIGuideTrace.h"

#include "actors/effects/EffectManager.h"
#include "base/text/Strings.h"
#include "core/log/D.h"
#include "core/math/Geometry.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/block/BlockRectConf.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "game/city/input/CityEntityInteractMgr.h"
#include "game/city/scene/CityMgr.h"
#include "game/guide/GuideModel.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "script/camera/CameraMgr.h"
#include "ui/helpers/Listeners.h"
#include "ui/helpers/Nodes.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace Q7::ScriptGame::Guide {

using engine::Node;
using engine::PointerData;
using engine::RectTransform;
using QEL::UI::UIWnd;
using QEL::UI::WndMgr;
using Category = UIGuideTraceLogic::TraceCategory;

namespace {

constexpr float kUnitCellSide = 25;
constexpr float kUnitMinSide = 20;
// Compared with a squared length, so it stands for a movement of 0.00001 units.
constexpr double kStillDistanceSquared = 1e-10;

Ref<RectTransform> RectOf(const Ref<Node>& node)
{
    return node ? node->GetComponent<RectTransform>() : nullptr;
}

// Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre wherever the pivot is.
base::Vector3 CentreOf(const Ref<RectTransform>& rect)
{
    const RectTransform::Corners corners = rect->WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

// The whole text has to be a number: "12" gives 12, while "12a", an empty text or a value too
// large for int gives nothing.
std::optional<int> ParseId(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

/// Whether a window covers the whole screen, and the city with it.
bool AWindowCoversTheScreen()
{
    return std::ranges::any_of(WndMgr::CurUIList(), [](const Ptr<UIWnd>& window) {
        return window && window->IsRenderShown() && window->GetWndType() == QEL::UI::WndType::FullScreen;
    });
}

} // namespace

// ---- UIGuideTraceLogic

void UIGuideTraceLogic::Start(const Ptr<IPara>& para)
{
    m_Para = para;
    ++m_Showing;
    // Taken as showing at first, so that Update acts only once the target is found to be away.
    m_TargetShows = true;
    m_View->SetTraceShown(true);
    // A second Start without a hide in between would otherwise leave the old subscriptions, and
    // each tap would be handled twice.
    m_Dis.Clear();
    m_Dis.Add(m_View->OnClickBtn().Subscribe(this, &UIGuideTraceLogic::OnBtnClick));
    m_Dis.Add(m_View->OnPointerDown().Subscribe(this, &UIGuideTraceLogic::OnBtnPointerDown));
    m_Dis.Add(m_View->OnPointerUp().Subscribe(this, &UIGuideTraceLogic::OnBtnPointerUp));
    Fresh();
    // Fresh may have closed the window for want of its element, and OnHidden sets m_Para to null.
    if (!m_Para) {
        return;
    }
    if (!m_Para->IsWeak) {
        m_View->SetMaskRaycastActive(!m_Para->CloseMask);
        return;
    }
    // A weak guide steps aside at the first touch elsewhere, and lets that touch through.
    m_View->SetMaskRaycastActive(false);
    // Registered under this object, which is also the key OnHidden uses to remove it. The button's
    // rect is handed over so that a touch on the target can be told from one elsewhere.
    QEL::UI::UIHelper::RegisterClickEmptyByBegin(this, m_View->GetBtnRect(),
                                                 {this, [this](base::Vector2) { Close(); }});
}

void UIGuideTraceLogic::Update()
{
    if (!m_Para) {
        return;
    }
    const bool shows = TargetShows();
    // Only a change matters: placing the trace at every update would restart the wait for a still
    // element and never let it end.
    if (shows == m_TargetShows) {
        return;
    }
    m_TargetShows = shows;
    m_View->SetTraceShown(shows);
    if (shows) {
        // The thing may stand elsewhere now, or be a new one: it is found and placed afresh.
        ++m_Showing;
        Fresh();
    }
}

bool UIGuideTraceLogic::TargetShows() const
{
    switch (m_Para->TraceCategory) {
    case Category::Unit:
        return City::CityMgr::I().IsActive() && City::CityEntityMgr::I().OneRCityEntity(m_Para->UnitId) &&
               !AWindowCoversTheScreen();
    case Category::Bubble: {
        const Ref<Node> bubble = UnifyWidgetMgr::I().GetBubbleGameObject(m_Para->BubbleId);
        return bubble && bubble->ActiveInHierarchy();
    }
    case Category::UI: {
        const Ptr<UIWnd> window = WndMgr::Get(m_Para->TargetUIName);
        // While no element is known there is nothing to ask, so the window alone decides.
        return window && window->IsRenderShown() && (!m_ShowRect || m_ShowRect->GetNode()->ActiveInHierarchy());
    }
    }
    return false;
}

void UIGuideTraceLogic::OnHidden()
{
    m_Dis.Clear();
    QEL::UI::UIHelper::UnRegisterClickEmpty(this);
    // Ends a PlaceWhenStill that is still waiting; it compares this number after each wait.
    ++m_Showing;
    m_Para = nullptr;
    m_ShowRect = nullptr;
    m_TargetRect = nullptr;
}

void UIGuideTraceLogic::Fresh()
{
    switch (m_Para->TraceCategory) {
    case Category::Unit:
        FreshUnit();
        return;
    case Category::Bubble: {
        const Ref<Node> bubble = UnifyWidgetMgr::I().GetBubbleGameObject(m_Para->BubbleId);
        FreshElement(bubble, nullptr);
        return;
    }
    case Category::UI:
        FreshElement(nullptr, WndMgr::Get(m_Para->TargetUIName));
        return;
    }
    // Reached only by a value outside the three categories, since each case above returns.
    throw std::out_of_range(Format("no trace category {0}", static_cast<int>(m_Para->TraceCategory)));
}

void UIGuideTraceLogic::FreshUnit()
{
    const Ptr<City::LCityEntity> entity = City::CityEntityMgr::I().OneLCityEntity(m_Para->UnitId);
    const Ref<engine::Camera> camera = CameraMgr::I().BindCamera();
    // Nothing is placed then, and the button stays out of reach where StartOver put it.
    if (!entity || !camera) {
        return;
    }
    const base::Vector3 screen = camera->WorldToScreenPoint(entity->PlaceInfo.CenterPosition());
    // An entity outside the view gets its button at the nearest screen edge: x = -40 becomes 0.
    const base::Vector2 clamped{std::clamp(screen.x, 0.0f, static_cast<float>(engine::Screen::Width())),
                                std::clamp(screen.y, 0.0f, static_cast<float>(engine::Screen::Height()))};
    // An area 3 cells wide gives a side of 75. The minimum of 20 takes effect only for a width of
    // 0.
    const float side = std::max(kUnitCellSide * static_cast<float>(entity->PlaceInfo.AreaRect().width), kUnitMinSide);
    m_View->SetBtnSize({side, side});
    m_View->SetBtnPosByScreePos(clamped);
    if (!m_Para->CloseFinger) {
        m_View->FingerActive(true);
    }
}

// Reads three forms of path. "Body/Btn" is a child of the window, "List@12" the item with id 12 in
// a focus list, and "List@12@Btn" a child inside that item. More parts, an id that is no number or
// an item not found give null.
Ref<RectTransform> UIGuideTraceLogic::FindElement(const Ptr<UIWnd>& window, const std::string& path)
{
    if (!window || !window->gameObject) {
        return nullptr;
    }
    const std::vector<std::string> parts = base::Split(path, '@');
    if (parts.size() == 1) {
        return RectOf(QEL::UI::UIHelper::GetChild(window->gameObject, parts[0]));
    }
    if (parts.size() != 2 && parts.size() != 3) {
        return nullptr;
    }
    std::optional<int> id;
    // This marker stands for an id kept on the guide's blackboard. It is read at each lookup, so a
    // later lookup follows a changed target; without a blackboard the id is 0.
    if (parts[1] == BlackBoardTargetCfgId) {
        const Ptr<GuideTreeBlackBoard>& board = GuideModel::I().BlackBoard;
        id = board ? board->TargetCfgId : 0;
    } else {
        id = ParseId(parts[1]);
    }
    if (!id) {
        return nullptr;
    }
    const Ref<RectTransform> item = window->TryGetFocusListItemById(parts[0], *id);
    if (parts.size() == 2 || !item) {
        return item;
    }
    return RectOf(QEL::UI::UIHelper::GetChild(item->GetNode(), parts[2]));
}

// The caller gives either a root or a window. A bubble that is not found comes in as two nulls,
// finds nothing and so closes the trace. The '@' forms work only for windows, since under a root
// the path is taken as a plain child path.
void UIGuideTraceLogic::FreshElement(const Ref<Node>& root, const Ptr<UIWnd>& window)
{
    const auto find = [&](const std::string& path) -> Ref<RectTransform> {
        return root ? RectOf(QEL::UI::UIHelper::GetChild(root, path)) : FindElement(window, path);
    };
    m_ShowRect = find(m_Para->ElementShowPath);
    if (!m_ShowRect) {
        QEL::D::Error("没有找到UI路径{0}", m_Para->ElementShowPath);
        Close();
        return;
    }
    // Show and click targets may differ, such as a whole row framed while a button in it takes the
    // tap. Without a click path, or when it leads nowhere, the shown element takes both parts.
    m_TargetRect = m_Para->ElementClickPath.empty() ? nullptr : find(m_Para->ElementClickPath);
    if (!m_TargetRect) {
        m_TargetRect = m_ShowRect;
    }
    // The first check in PlaceWhenStill compares with this position, so it has to be set before
    // the call.
    m_ShowRectLastPos = CentreOf(m_ShowRect);
    // Not awaited: the wait goes on by itself after this method returns.
    PlaceWhenStill();
}

engine::Task<> UIGuideTraceLogic::PlaceWhenStill()
{
    // Windows and bubbles may still be sliding in: land once the element has not moved between two checks.
    const int64_t showing = m_Showing;
    while (true) {
        co_await engine::DelayFrames(2);
        // Checked after each wait, because in the meantime the trace may have been hidden, started
        // again or brought back, and a newer placement then has its own wait.
        if (showing != m_Showing || !m_ShowRect) {
            co_return;
        }
        const base::Vector3 now = CentreOf(m_ShowRect);
        if ((now - m_ShowRectLastPos).SqrMagnitude() < kStillDistanceSquared) {
            break;
        }
        // Each check compares with the one before, so the wait lasts as long as the movement does.
        m_ShowRectLastPos = now;
    }
    PlaceOnElement();
}

void UIGuideTraceLogic::PlaceOnElement()
{
    const Ref<engine::Camera> camera = WndMgr::UICamera();
    // Without a UI camera the position is used as a screen position as it stands.
    const base::Vector3 screen = camera ? camera->WorldToScreenPoint(m_ShowRectLastPos) : m_ShowRectLastPos;
    m_View->SetBtnSize(m_ShowRect->Size());
    m_View->SetBtnPosByScreePos({screen.x, screen.y});
    // Comes after the placing, because the finger's direction is worked out from the button's
    // position.
    if (!m_Para->CloseFinger) {
        m_View->FingerActive(true);
    }
}

void UIGuideTraceLogic::OnBtnClick(PointerData& data)
{
    if (!m_Para) {
        return;
    }
    if (m_Para->TraceCategory == Category::Unit) {
        if (const Ref<City::RCityEntity> entity = City::CityEntityMgr::I().OneRCityEntity(m_Para->UnitId)) {
            // As a player's tap on it: a gather point opens its window on the tap itself, not on being selected.
            City::CityEntityInteractMgr::I().TapEntity(entity);
        }
    } else {
        if (m_Para->TraceCategory == Category::UI) {
            FindListTargetAgain();
        }
        // A target without a listener gets nothing, but the tap still counts and may close the
        // trace below.
        if (const Ref<QEL::EventTriggerListener> listener =
                m_TargetRect ? m_TargetRect->GetNode()->GetComponent<QEL::EventTriggerListener>() : nullptr) {
            // The listener gets the whole press in one go, down, up and click, as its handlers may
            // be registered for any of them.
            listener->OnPointerDown(data);
            listener->OnPointerUp(data);
            listener->OnPointerClick(data);
        }
    }
    // Asked again because the target's own handler may have closed the trace, which sets m_Para to
    // null. With ContinueClick the trace stays for further taps.
    if (m_Para && !m_Para->ContinueClick) {
        Close();
    }
}

void UIGuideTraceLogic::FindListTargetAgain()
{
    // A list draws its rows anew when its data changes, each on whichever pooled row object comes first, so the item
    // found when the trace was placed may show another entry by the time of the tap (a workers' list redrawn as a
    // building goes up meanwhile). The tap goes to the item that shows the traced id now, and to none when no item
    // shows it any more: the one found before shows another entry then.
    const std::string& path = m_Para->ElementClickPath.empty() ? m_Para->ElementShowPath : m_Para->ElementClickPath;
    // Only paths with '@' name list items; for a fixed child the rect found at placing still
    // holds.
    if (path.find('@') == std::string::npos) {
        return;
    }
    m_TargetRect = FindElement(WndMgr::Get(m_Para->TargetUIName), path);
}

void UIGuideTraceLogic::OnBtnPointerDown(PointerData& data) const
{
    // Only the target's Selectable follows the press here, so it can react while the finger is
    // down. The listener gets its own down event later, in OnBtnClick.
    if (const Ref<engine::Selectable> selectable =
            m_TargetRect ? m_TargetRect->GetNode()->GetComponent<engine::Selectable>() : nullptr) {
        selectable->OnPointerDown(data);
    }
}

void UIGuideTraceLogic::OnBtnPointerUp(PointerData& data) const
{
    if (const Ref<engine::Selectable> selectable =
            m_TargetRect ? m_TargetRect->GetNode()->GetComponent<engine::Selectable>() : nullptr) {
        selectable->OnPointerUp(data);
    }
}

void UIGuideTraceLogic::Close() const
{
    // Without a para there is no name to hide by, so a call after OnHidden does nothing.
    if (m_Para) {
        WndMgr::Hide(m_Para->MyUIName);
    }
}

// ---- UIGuideTrace

UIGuideTrace::UIGuideTrace()
    : m_Logic(New<UIGuideTraceLogic>(this)),
      m_FingerEffectDic{{0, 1511000443}, {1, 1511000450}, {2, 1511000449}, {3, 1511000448},
                        {4, 1511000447}, {5, 1511000446}, {6, 1511000445}, {7, 1511000444}}
{
    UpdateEnable = true;
}

void UIGuideTrace::OnLoad()
{
    V->OnBtnClick = {this, [this](PointerData& data) { m_BtnClick.OnNext(data); }};
    V->OnClickMaskClick = {this, &UIGuideTrace::OnMaskClick};
    m_BtnRect = RectOf(V->GoBtn);
    m_RootRect = RectOf(gameObject->Find("windowRoot"));
    m_MaskHoleRect = RectOf(V->ImageCircleHole->GetNode());
}

void UIGuideTrace::OnRegisterEvents()
{
    // Added at each showing and removed in OnHidden; left in place, they would pile up when the
    // window is shown again, and one press would be reported several times.
    QEL::UI::UIHelper::AddListener(V->GoBtn, QEL::EventTriggerType::Down,
                                   {this, [this](PointerData& data) { m_BtnPointerDown.OnNext(data); }});
    QEL::UI::UIHelper::AddListener(V->GoBtn, QEL::EventTriggerType::Up,
                                   {this, [this](PointerData& data) { m_BtnPointerUp.OnNext(data); }});
}

void UIGuideTrace::OnShown()
{
    UIWndOf::OnShown();
    StartOver();
    if (const Ptr<Para> para = InitData.As<Para>()) {
        // Set before Start, because Start may already close the window, and Close hides it by this
        // name.
        para->MyUIName = Name;
        m_Logic->Start(para);
    }
}

void UIGuideTrace::Update(float /*deltaTime*/)
{
    m_Logic->Update();
}

void UIGuideTrace::OnHidden()
{
    UIWndOf::OnHidden();
    QEL::UI::UIHelper::RemoveListener(V->GoBtn, QEL::EventTriggerType::Down);
    QEL::UI::UIHelper::RemoveListener(V->GoBtn, QEL::EventTriggerType::Up);
    m_Logic->OnHidden();
}

void UIGuideTrace::OnDestroyed()
{
    // Repeats the cleanup in case the window goes without being hidden first; a second call finds
    // nothing left to undo. It also drops the logic's subscriptions before their subjects are
    // disposed.
    m_Logic->OnHidden();
    if (m_FingerEffect) {
        EffectManager::I().RemoveEffect(m_FingerEffect, true);
    }
    m_FingerEffect = nullptr;
    m_BtnClick.Dispose();
    m_BtnPointerDown.Dispose();
    m_BtnPointerUp.Dispose();
    m_BtnRect = nullptr;
    m_RootRect = nullptr;
    m_MaskHoleRect = nullptr;
    UIWndOf::OnDestroyed();
}

void UIGuideTrace::SetBtnPosByScreePos(base::Vector2 screenPos)
{
    const Ref<engine::Camera> camera = WndMgr::UICamera();
    // When the point cannot be mapped onto the root, the button keeps its former place.
    if (const std::optional<base::Vector2> local = m_RootRect->ScreenToLocal(screenPos, camera.Get())) {
        m_BtnRect->SetAnchoredPosition(*local);
    }
}

void UIGuideTrace::StartOver()
{
    // Nothing can be pressed before the target is found.
    constexpr float far = -std::numeric_limits<float>::infinity();
    m_BtnRect->SetAnchoredPosition({far, far});
    V->GoGuideMask->SetActive(false);
}

void UIGuideTrace::SetTraceShown(bool shown)
{
    if (shown) {
        // Back over a target that may stand elsewhere now: a dark mask would keep its hole where the button was.
        StartOver();
    }
    if (m_RootRect) {
        // Switches the root node instead of hiding the window, because a hide would run OnHidden
        // and drop the para needed to bring the trace back.
        m_RootRect->GetNode()->SetActive(shown);
    }
}

void UIGuideTrace::SetBtnSize(base::Vector2 size)
{
    m_BtnRect->SetSizeDelta(size);
}

// Divides the circle into eight sectors of 45 degrees, counted from straight up: 100 degrees gives
// 2.2 and so sector 2. The clamp keeps a full 360, which would give 8, within the table.
int UIGuideTrace::FingerDirection(base::Vector2 fromCentre)
{
    const float degrees = QEL::Common::GetAngleIn360Degree(base::Vector2(0, 1), fromCentre);
    return std::clamp(static_cast<int>(degrees / 45), 0, 7);
}

void UIGuideTrace::FingerActive(bool active)
{
    if (!active) {
        return;
    }
    // The table has an entry for each result from 0 to 7, so the lookup does not throw.
    const int32_t key = m_FingerEffectDic.at(FingerDirection(m_BtnRect->AnchoredPosition()));
    // The finger hangs on the button and moves with it; a new effect is needed only when the
    // direction changes.
    if (m_FingerEffect && m_FingerEffectKey == key) {
        return;
    }
    if (m_FingerEffect) {
        EffectManager::I().RemoveEffect(m_FingerEffect, true);
    }
    m_FingerEffectKey = key;
    m_FingerEffect = EffectManager::I().CreateEffect(key, -1, nullptr, EffectCacheType::Normal, true);
    if (m_FingerEffect && m_FingerEffect->Obj) {
        const Ref<Node> finger = m_FingerEffect->Obj;
        // The finger takes its place from the button alone: the local values are reset after the
        // parent is set, so none from a former use shift or scale it.
        finger->SetParent(V->GoBtn, false);
        finger->SetLocalPosition(base::Vector3::Zero);
        finger->SetLocalRotation(base::Quaternion::Identity);
        finger->SetLocalScale(base::Vector3::One);
    }
}

void UIGuideTrace::SetMaskRaycastActive(bool active)
{
    V->QELImageClickMask->RaycastTarget = active;
}

void UIGuideTrace::OnMaskClick()
{
    // The first tap beside the button raises the dark mask; further taps change nothing until
    // StartOver takes it down.
    if (V->GoGuideMask->ActiveSelf()) {
        return;
    }
    m_MaskHoleRect->SetAnchoredPosition(m_BtnRect->AnchoredPosition());
    const base::Vector2 size = m_BtnRect->Size();
    // The longer side serves for both, so the round hole is not squashed: a button of 120 by 40
    // gets a hole of 120 by 120.
    const float side = std::max(size.x, size.y);
    m_MaskHoleRect->SetSizeDelta({side, side});
    V->GoGuideMask->SetActive(true);
}

} // namespace Q7::ScriptGame::Guide
