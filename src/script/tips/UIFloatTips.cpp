/*
 * Animates floating tips and alerts, drawing each with a reusable item. The host sends the item
 * shown last on its way out, then takes an idle item from its list or creates one, and that item
 * sets its text and starts a tween sequence. Running tweens are the only mark of a busy item.
 * SetParent has to run before an item shows anything, because it fills in the node and the start
 * position.
 */
#include "script/tips/UIFloatTips.h"

#include "base/math/Color.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/text/Text.h"

namespace Q7::ScriptCore {
namespace {

// Both heights are offsets from the start position, not from each other: a tip climbs to 300 and
// later moves the remaining 150 to 450.
struct Rise
{
    float Up;
    float Off;
    float OffSeconds;
};

constexpr Rise kTipRise{300, 450, 0.4f};
constexpr Rise kAlertRise{130, 210, 0.3f};

Vector3 Raised(Vector3 start, float by)
{
    return {start.x, start.y + by, start.z};
}

void RunRise(const Ref<Node>& node, Vector3 start, Rise rise)
{
    // A tip takes 0.01 + 0.2 + 2 + 0.4 + 0.2 = 2.81 seconds in all, an alert 2.71, and the item is
    // busy for that long unless it is cut short.
    Tweens::Sequence()
        ->Append(Tweens::Fade(node, 0, 0))
        ->Append(Tweens::Fade(node, 1, 0.01f))
        ->Append(Tweens::LocalMove(node, Raised(start, rise.Up), 0.2f))
        ->AppendInterval(2)
        ->Append(Tweens::LocalMove(node, Raised(start, rise.Off), rise.OffSeconds))
        ->Append(Tweens::Fade(node, 0, 0.2f));
}

void RunLeave(const Ref<Node>& node, Vector3 start, Rise rise)
{
    Tweens::Sequence()
        ->Append(Tweens::LocalMove(node, Raised(start, rise.Off), rise.OffSeconds))
        ->Append(Tweens::Fade(node, 0, 0.2f));
}

/// Puts an item's root under the host, at its origin.
Ref<Node> PlaceUnder(const Ref<Node>& root, const Ref<Node>& parent, Vector3& startPos)
{
    root->SetParent(parent, false);
    root->SetLocalPosition(Vector3::Zero);
    root->SetLocalScale(Vector3::One);
    startPos = root->LocalPosition();
    return root;
}

} // namespace

UISingleFloatTips::UISingleFloatTips()
{
    // The host checks gameObject right after Initialize, so the load has to finish within that
    // call.
    SyncLoad = true;
    m_SortingOrder = ESortingOrder::FloatTips;
}

void UISingleFloatTips::SetParent(const Ref<Node>& parent)
{
    m_Tra = PlaceUnder(gameObject, parent, m_StartPos);
}

bool UISingleFloatTips::IsActionEnd() const
{
    return !Tweens::IsTweening(m_Tra);
}

void UISingleFloatTips::FloatMsg(const FloatTips::Msg& msg)
{
    if (!V || !V->Normal || !V->NormalText) {
        return;
    }
    // Every kind shows in the normal panel.
    // The icon and shadow panels may be missing from a template: only the normal panel is needed.
    for (const Ref<Node>& panel : {Ref<Node>(V->Icon), Ref<Node>(V->Shadow)}) {
        if (panel) {
            panel->SetActive(false);
        }
    }
    V->Normal->SetActive(true);
    V->NormalText->SetText(msg.Str);
    // A tween left running would go on moving the node away from the start position set next.
    Tweens::Kill(m_Tra);
    m_Tra->SetLocalPosition(m_StartPos);
    RunUIEffect();
}

void UISingleFloatTips::ForceHideFloatMsg()
{
    // Without this check a faded item would run the leaving move again and count as busy.
    if (IsActionEnd()) {
        return;
    }
    Tweens::Kill(m_Tra);
    RunUIHideEffect();
}

void UISingleFloatTips::RunUIEffect()
{
    RunRise(m_Tra, m_StartPos, kTipRise);
}

void UISingleFloatTips::RunUIHideEffect()
{
    RunLeave(m_Tra, m_StartPos, kTipRise);
}

UISingleFloatAlert::UISingleFloatAlert()
{
    SyncLoad = true;
    m_SortingOrder = ESortingOrder::FloatTips;
}

void UISingleFloatAlert::SetParent(const Ref<Node>& parent)
{
    m_Trans = PlaceUnder(gameObject, parent, m_StartPos);
    // This view binds nothing but the text, so the other panels are found by name, and an absent
    // one is skipped.
    for (const char* hidden : {"Cont2", "Cont3"}) {
        if (const Ref<Node> child = m_Trans->Find(hidden)) {
            child->SetActive(false);
        }
    }
}

bool UISingleFloatAlert::IsActionEnd() const
{
    return !Tweens::IsTweening(m_Trans);
}

void UISingleFloatAlert::FloatAlert(const FloatTips::Msg& msg)
{
    if (!V || !V->Content) {
        return;
    }
    V->Content->SetText(msg.Str);
    V->Content->SetColor(Color(1, 0, 0, 1));
    Tweens::Kill(m_Trans);
    m_Trans->SetLocalPosition(m_StartPos);
    RunUIEffect();
}

void UISingleFloatAlert::ForceHideFloatAlert()
{
    if (IsActionEnd()) {
        return;
    }
    Tweens::Kill(m_Trans);
    RunUIHideEffect();
}

void UISingleFloatAlert::RunUIEffect()
{
    RunRise(m_Trans, m_StartPos, kAlertRise);
}

void UISingleFloatAlert::RunUIHideEffect()
{
    RunLeave(m_Trans, m_StartPos, kAlertRise);
}

UIFloatTips::UIFloatTips()
{
    SyncLoad = true;
    m_WndType = WndType::Widget;
    m_CacheType = UICacheType::Fixed;
    m_SortingOrder = ESortingOrder::FloatTips;
    m_AddBlurPanel = false;
}

void UIFloatTips::OnLoad()
{
    m_TipsParent = gameObject;
}

void UIFloatTips::FloatMsg(const FloatTips::Msg& msg)
{
    if (mCurSingleTip) {
        const Ptr<UISingleFloatTips> previous = mCurSingleTip;
        // An item sent off stays in m_TipsList but is still tweening, so the search below passes
        // over it.
        if (!previous->IsActionEnd()) {
            previous->ForceHideFloatMsg();
            ClearCurSingleTip(previous);
        }
    }
    Ptr<UISingleFloatTips> item;
    // With messages 0.2 seconds apart, an item is busy for about 0.8 seconds, 0.2 shown and 0.6
    // leaving, so about four items take turns.
    for (const Ptr<UISingleFloatTips>& idle : m_TipsList) {
        if (idle->IsActionEnd()) {
            item = idle;
            break;
        }
    }
    if (!item) {
        item = CreateUISingleTip();
    }
    if (!item) {
        return;
    }
    mCurSingleTip = item;
    item->FloatMsg(msg);
}

// Alerts keep a current item and a list of their own, so an alert and a tip never push each other
// out.
void UIFloatTips::FloatAlert(const FloatTips::Msg& msg)
{
    if (m_CurSingleAlert) {
        const Ptr<UISingleFloatAlert> previous = m_CurSingleAlert;
        if (!previous->IsActionEnd()) {
            previous->ForceHideFloatAlert();
            ClearCurSingleAlert(previous);
        }
    }
    Ptr<UISingleFloatAlert> item;
    for (const Ptr<UISingleFloatAlert>& idle : m_AlertList) {
        if (idle->IsActionEnd()) {
            item = idle;
            break;
        }
    }
    if (!item) {
        item = CreateUIsingleAlert();
    }
    if (!item) {
        return;
    }
    m_CurSingleAlert = item;
    item->FloatAlert(msg);
}

Ptr<UISingleFloatTips> UIFloatTips::CreateUISingleTip()
{
    const Ptr<UISingleFloatTips> item = New<UISingleFloatTips>();
    item->Initialize("UISingleFloatTips");
    // An item that failed to load is not stored: this message is dropped, and the next one that
    // finds no idle item tries again.
    if (!item->gameObject) {
        return nullptr;
    }
    item->SetParent(m_TipsParent);
    m_TipsList.push_back(item);
    return item;
}

Ptr<UISingleFloatAlert> UIFloatTips::CreateUIsingleAlert()
{
    const Ptr<UISingleFloatAlert> item = New<UISingleFloatAlert>();
    item->Initialize("UISingleFloatAlert");
    if (!item->gameObject) {
        return nullptr;
    }
    item->SetParent(m_TipsParent);
    m_AlertList.push_back(item);
    return item;
}

void UIFloatTips::ClearCurSingleTip(const Ptr<UISingleFloatTips>& item)
{
    if (mCurSingleTip == item) {
        mCurSingleTip = nullptr;
    }
}

void UIFloatTips::ClearCurSingleAlert(const Ptr<UISingleFloatAlert>& item)
{
    if (m_CurSingleAlert == item) {
        m_CurSingleAlert = nullptr;
    }
}

} // namespace Q7::ScriptCore
