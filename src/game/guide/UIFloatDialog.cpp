/*
 * Plays queued speech bubbles in a single window. The static functions find or open that window,
 * append lines and call ShowNext; Show lays out one line and starts its typer, clip and voice.
 * Update then watches the typer and the clock, plays the leave clip and fetches the next line
 * through DoShowNext, which hides the window once the queue is empty. m_TypeEndTime,
 * m_HideAnimPlaying and m_CloseAutoNext carry the current line's stage between these calls, so
 * each new line resets them.
 */
#include "game/guide/UIFloatDialog.h"

#include "config/tables/guide.h"
#include "core/audio/GameAudio.h"
#include "core/resource/DisplayKeyExtension.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/kit/i18n/I18nUtils.h"
#include "ui/helpers/Images.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::Guide {

using engine::RectTransform;
using QEL::UI::WndMgr;

namespace {

constexpr float kTypeDelay = 0.4f;
constexpr float kTypeInterval = 0.02f;
constexpr float kBoxPadding = 78;

Ref<RectTransform> RectOf(const Ref<engine::Node>& node)
{
    return node ? node->GetComponent<RectTransform>() : nullptr;
}

// Rewinds the clip's state before playing it, so that two lines in a row with the same layout both
// begin at the clip's start. A missing player is ignored.
void PlayFromStart(const Ref<engine::ClipPlayer>& animation, const char* clip)
{
    if (!animation) {
        return;
    }
    if (engine::ClipState* state = animation->GetState(clip)) {
        state->SetNormalizedTime(0);
    }
    animation->Play(clip);
}

} // namespace

UIFloatDialog::UIFloatDialog()
{
    // The Start functions append to the window as soon as WndMgr::Show returns it, with no wait
    // for loading in between.
    SyncLoad = true;
}

Ptr<UIFloatDialog> UIFloatDialog::OpenWindow()
{
    // A window already on show is reused with its queue intact; one that exists but is not shown
    // goes through Show again.
    const Ptr<UIFloatDialog> open = WndMgr::Get<UIFloatDialog>();
    return open && open->IsLogicShown() ? open : WndMgr::Show<UIFloatDialog>();
}

void UIFloatDialog::StartByDialogGroup(int32_t group, base::Vector2 offset, bool closeAutoNext)
{
    std::vector<FloatDialogDesc> lines;
    for (const Ptr<XCfg::NpcDialogue>& row : XCfg::NpcDialogue::I().GroupBySceneId(group)) {
        lines.push_back({.HeadDisplayKey = row->Avatar,
                         .Name = I18nUtils::ToLocalization(row->NpcName, row),
                         .Content = I18nUtils::ToLocalization(row->Dialogue, row),
                         .Offset = offset,
                         .Voice = row->Voice,
                         .CloseAutoNext = closeAutoNext});
    }
    // Replaces the lines still waiting and cuts off the current one. If the group has no rows,
    // Start returns before touching the window, and a bubble on screen stays.
    Start(lines, true);
}

void UIFloatDialog::Start(const std::vector<FloatDialogDesc>& list, bool immediately)
{
    if (list.empty()) {
        return;
    }
    const Ptr<UIFloatDialog> window = OpenWindow();
    if (!window) {
        return;
    }
    // Must come before the appending, or the new lines would wait behind the old ones.
    if (immediately) {
        window->Clear();
    }
    for (const FloatDialogDesc& desc : list) {
        window->Append(desc);
    }
    window->ShowNext(immediately);
}

void UIFloatDialog::Start(const FloatDialogDesc& desc, bool immediately)
{
    const Ptr<UIFloatDialog> window = OpenWindow();
    if (!window) {
        return;
    }
    // Unlike the list overload, this keeps what is waiting: with A and B queued, an immediate C
    // brings up A and leaves B and C.
    window->Append(desc);
    window->ShowNext(immediately);
}

void UIFloatDialog::Next(bool immediately)
{
    if (const Ptr<UIFloatDialog> window = WndMgr::Get<UIFloatDialog>(); window && window->IsLogicShown()) {
        window->ShowNext(immediately);
    }
}

void UIFloatDialog::ShowNext(bool immediately)
{
    if (immediately) {
        DoShowNext();
    } else {
        // Lifts the hold on the current line and leaves the rest to Update. If typing ended more
        // than EndDuration ago, the line leaves at the next update; otherwise it stays out its
        // time first.
        m_CloseAutoNext = false;
    }
}

void UIFloatDialog::DoShowNext()
{
    if (m_Dialogs.empty()) {
        WndMgr::Hide<UIFloatDialog>();
        return;
    }
    // Copied, because a reference to the front would dangle after pop_front.
    const FloatDialogDesc desc = m_Dialogs.front();
    m_Dialogs.pop_front();
    Show(desc);
}

void UIFloatDialog::Show(const FloatDialogDesc& desc)
{
    // An immediate line may interrupt a leave clip; without the reset Update would take the end of
    // that clip for the new line's end.
    m_HideAnimPlaying = false;
    m_TypeEndTime = -1;
    m_CloseAutoNext = desc.CloseAutoNext;
    if (!V) {
        return;
    }
    const bool withHead = desc.HeadDisplayKey >= 1;
    const Ref<engine::Node> root = withHead ? V->GoDialogItem : V->GoDialogNoHead;
    const Ref<engine::Node> box = withHead ? V->GoContent : V->GoContentNoHead;
    const Ref<QEL::UI::QELText> text = withHead ? V->LabContent : V->LabContentNoHead;

    if (const Ref<RectTransform> rootRect = RectOf(root)) {
        // Counted from the resting place saved in OnLoad, so offsets do not add up from line to
        // line. Both layouts use the head layout's origin.
        rootRect->SetAnchoredPosition(m_OriginPos + desc.Offset);
    }
    // The whole text is set before measuring, so the bubble has its final height before the typing
    // begins.
    text->SetText(desc.Content);
    const float preferred = text->PreferredHeight();
    if (const Ref<RectTransform> textRect = RectOf(text->GetNode())) {
        textRect->SetSize(1, std::max(preferred, ContentTextMinHeight));
    }
    // A text 200 high gives a box of 278; one of 130 or less gives 208, the minimum.
    const float boxHeight = std::max(preferred + kBoxPadding, ContentBgMinHeight);
    const Ref<RectTransform> boxRect = RectOf(box);
    if (boxRect) {
        boxRect->SetSize(1, boxHeight);
    }
    if (withHead) {
        if (const Ref<RectTransform> arrow = RectOf(V->GoArrowPos); arrow && boxRect) {
            // Puts the pivot at the arrow's height whatever the box measures: with the arrow at
            // 52, a box of 208 gets 0.25 and one of 416 gets 0.125. The minimum height keeps the
            // divisor above zero.
            boxRect->SetPivot({boxRect->Pivot().x, arrow->AnchoredPosition().y / boxHeight});
        }
        V->LabName->SetText(desc.Name);
        QEL::UI::UIHelper::SetImage(V->IconHead, desc.HeadDisplayKey);
    }
    V->GoDialogItem->SetActive(withHead);
    V->GoDialogNoHead->SetActive(!withHead);

    m_ContentTyper = text->GetNode()->GetComponent<UITextTyper>();
    if (m_ContentTyper) {
        m_ContentTyper->Play(desc.Content, kTypeDelay, kTypeInterval);
    }
    m_CurrentAnim = withHead ? V->AnimationDialogItem : V->AnimationDialogNoHead;
    PlayFromStart(m_CurrentAnim, ShowAnim);
    m_CurrentVoice = desc.Voice;
    if (!m_CurrentVoice.empty()) {
        QEL::GameAudio::PlayEvent(m_CurrentVoice);
    }
}

void UIFloatDialog::OnLoad()
{
    if (const Ref<RectTransform> item = RectOf(V->GoDialogItem)) {
        m_OriginPos = item->AnchoredPosition();
    }
    UpdateEnable = true;
}

void UIFloatDialog::Update(float /*deltaTime*/)
{
    if (!m_ContentTyper || !m_CurrentAnim) {
        return;
    }
    const auto now = static_cast<float>(engine::Time::ScaledTime());
    // Noted once per line, and also while the line is held, so the time spent waiting for Next
    // counts towards the stay.
    if (!m_HideAnimPlaying && m_TypeEndTime < 0 && m_ContentTyper->IsFinish()) {
        m_TypeEndTime = now;
    }
    if (m_CloseAutoNext) {
        return;
    }
    // With typing done at 10.0, the leave clip starts at the first update past 13.0. The check
    // below runs in that same update, so if the clip is not playing then, the next line follows at
    // once.
    if (m_TypeEndTime >= 0 && now - m_TypeEndTime > EndDuration) {
        m_TypeEndTime = -1;
        PlayFromStart(m_CurrentAnim, HideAnim);
        m_HideAnimPlaying = true;
    } else if (!m_HideAnimPlaying) {
        return;
    }
    if (!m_CurrentAnim->IsPlaying(HideAnim)) {
        m_HideAnimPlaying = false;
        DoShowNext();
    }
}

void UIFloatDialog::OnHidden()
{
    UIWndOf::OnHidden();
    m_HideAnimPlaying = false;
    m_CurrentVoice.clear();
    m_Dialogs.clear();
    // Without a typer and a player Update returns early, so nothing advances until Show sets them
    // again.
    m_ContentTyper = nullptr;
    m_CurrentAnim = nullptr;
    QEL::GameAudio::StopEvent("dialogue");
}

} // namespace Q7::ScriptGame::Guide
