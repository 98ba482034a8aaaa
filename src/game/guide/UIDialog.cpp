/*
 * Plays a conversation line by line. UIDialogLogic reads a dialogue group from the table and
 * pushes one row at a time into UIDialog, which lays out the left or right speaker and types the
 * text. The window's Update drives Tick, which moves on once a finished line has stood long
 * enough, while clicks travel from the view through the window's subjects to the logic. Past the
 * last row the logic hides the window.
 */
#include "game/guide/UIDialog.h"

#include "config/tables/guide.h"
#include "core/audio/GameAudio.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/loop/Time.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/kit/i18n/I18nUtils.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::Guide {

using engine::Task;
using QEL::UI::WndMgr;

namespace {

constexpr float kTypeDelay = 0.4f;
constexpr float kTypeInterval = 0.02f;
constexpr float kNameMinWidth = 150;
constexpr float kBoxPadding = 133;
constexpr int kVoiceDelayMs = 300;

double Now()
{
    return engine::Time::ScaledTime();
}

} // namespace

// ---- UIDialogLogic

void UIDialogLogic::Show(const IPara& para)
{
    // Drops the subscriptions of an earlier Show; otherwise each click would be handled twice.
    m_ClickDis.Clear();
    m_ClickDis.Add(m_View->OnClickBg().Subscribe(this, &UIDialogLogic::OnBgClick));
    m_ClickDis.Add(m_View->OnClickSkip().Subscribe(this, &UIDialogLogic::Close));
    m_GroupId = para.DialogueCfgGroupId();
    m_Index = 0;
    Fresh();
}

void UIDialogLogic::OnHidden()
{
    m_ClickDis.Clear();
    // Moves the line number on, so a voice still waiting in DelayPlayVoice finds itself outdated
    // and stays silent.
    ++m_Lines;
    m_CurrentVoice.clear();
    QEL::GameAudio::StopEvent("dialogue");
}

void UIDialogLogic::Fresh()
{
    const std::vector<Ptr<XCfg::NpcDialogue>> rows = XCfg::NpcDialogue::I().GroupBySceneId(m_GroupId);
    if (m_Index < 0 || m_Index >= static_cast<int32_t>(rows.size())) {
        // A group without lines has nothing to say: the conversation ends at once.
        QEL::D::Error("the dialogue group {0} has no line {1}", m_GroupId, m_Index);
        Close();
        return;
    }
    const Ptr<XCfg::NpcDialogue>& row = rows.at(static_cast<size_t>(m_Index));
    const std::string path = QEL::ToDisplayKeyAssetPath(row->Avatar, QEL::DisplayKeyType::Image);
    const Ptr<engine::Sprite> sprite = path.empty() ? nullptr : QEL::ResourceMgr::LoadResource<engine::Sprite>(path);
    const std::string name = I18nUtils::ToLocalization(row->NpcName, row);
    const std::string text = I18nUtils::ToLocalization(row->Dialogue, row);
    if (row->Position) {
        m_View->SetRight(sprite, name, text);
    } else {
        m_View->SetLeft(sprite, name, text);
    }
    m_View->ShowSkipBtn(row->Pass);
    // A negative time marks the line as still animating; Tick replaces it with the moment the line
    // finished.
    m_AnimFinishTime = -1;
    ClickInterval();
    DelayPlayVoice(row->Voice, kVoiceDelayMs);
}

void UIDialogLogic::Tick()
{
    if (m_GroupId == 0) {
        return;
    }
    const auto now = static_cast<float>(Now());
    // The finish time is taken once per line, and the stay counts from it, not from the start of
    // the typing. With a finish at 10.0 and a stay of 2, the next line comes on the first tick
    // past 12.0.
    if (m_View->IsAnimFinish() && m_AnimFinishTime < 0) {
        m_AnimFinishTime = now;
    }
    if (m_AnimFinishTime >= 0 && now - m_AnimFinishTime > StayDuration) {
        m_AnimFinishTime = -1;
        ShowNext();
    }
}

void UIDialogLogic::OnBgClick()
{
    // A click on a running line completes it; the next click moves on.
    if (m_View->IsAnimFinish()) {
        ShowNext();
    } else {
        m_View->FinishAnim();
    }
}

void UIDialogLogic::ShowNext()
{
    // With three rows the index runs 0, 1, 2, and the step to 3 closes the window.
    ++m_Index;
    if (m_Index < static_cast<int32_t>(XCfg::NpcDialogue::I().GroupBySceneId(m_GroupId).size())) {
        Fresh();
    } else {
        Close();
    }
}

void UIDialogLogic::Close() const
{
    WndMgr::Hide<UIDialog>();
}

Task<> UIDialogLogic::DelayPlayVoice(std::string voice, int milliseconds)
{
    m_CurrentVoice = voice;
    const int64_t line = ++m_Lines;
    if (milliseconds >= 1) {
        co_await engine::Delay(milliseconds / 1000.0);
    }
    if (line == m_Lines && m_CurrentVoice == voice && !voice.empty()) {
        QEL::GameAudio::PlayEvent(voice);
    }
}

Task<> UIDialogLogic::ClickInterval()
{
    m_CanClick = false;
    co_await engine::Delay(m_ClickIntervalTime);
    m_CanClick = true;
}

// ---- UIDialog

UIDialog::UIDialog() : m_Logic(New<UIDialogLogic>(this)) {}

void UIDialog::OnLoad()
{
    m_LeftTyper = V->QELTextDialogLeftTxt->GetNode()->GetComponent<UITextTyper>();
    m_RightTyper = V->QELTextDialogRightTxt->GetNode()->GetComponent<UITextTyper>();
    // The view's clicks are passed on through subjects, so the logic can subscribe and unsubscribe
    // with each showing while these handlers stay in place.
    V->OnBodyClick = {this, [this] { m_OnBgClick.OnNext(); }};
    V->OnSkipBtnClick = {this, [this] { m_OnSkipClick.OnNext(); }};
    UpdateEnable = true;
}

void UIDialog::OnShown()
{
    UIWndOf::OnShown();
    if (const Ptr<Para> para = InitData.As<Para>()) {
        m_Logic->Show(*para);
    }
}

void UIDialog::Update(float /*deltaTime*/)
{
    m_Logic->Tick();
    // Tick can close the window, so the view is tested after it.
    if (!V) {
        return;
    }
    if (V->GoLeft->ActiveSelf()) {
        V->GoArrowLeft->SetActive(m_LeftTyper && m_LeftTyper->IsFinish());
    }
    if (V->GoRight->ActiveSelf()) {
        V->GoArrowRight->SetActive(m_RightTyper && m_RightTyper->IsFinish());
    }
}

void UIDialog::OnHidden()
{
    UIWndOf::OnHidden();
    m_Logic->OnHidden();
}

void UIDialog::OnDestroyed()
{
    // Ends the voice and the subscriptions before the subjects they hang on are disposed.
    m_Logic->OnHidden();
    m_OnBgClick.Dispose();
    m_OnSkipClick.Dispose();
    UIWndOf::OnDestroyed();
}

void UIDialog::SetSide(const Side& side, const Ptr<engine::Sprite>& sprite, const std::string& name,
                       const std::string& content) const
{
    side.Other->SetActive(false);
    side.Portrait->SetSprite(sprite);
    side.OtherNamePlate->SetActive(false);
    side.Name->SetText(name);
    if (const Ref<engine::RectTransform> plate =
            side.Name->GetNode()->Parent()->GetComponent<engine::RectTransform>()) {
        // Axis 0 is the width. A name 90 wide still gets a plate of 150, one 180 wide gets 180.
        plate->SetSize(0, std::max(side.Name->PreferredWidth(), kNameMinWidth));
    }
    side.NamePlate->SetActive(true);

    side.Speech->SetText(content);
    // Measured with the whole text set and before the typer starts, so the box has its final
    // height from the first letter. A height of 200 asks for a box of 200 + 133 = 333, unless
    // DialogBgMinHeight is larger.
    const float preferred = side.Speech->PreferredHeight();
    if (const Ref<engine::RectTransform> text = side.Speech->GetNode()->GetComponent<engine::RectTransform>()) {
        text->SetSize(1, std::max(preferred, DialogTextMinHeight));
    }
    if (const Ref<engine::RectTransform> box =
            side.Speech->GetNode()->Parent()->GetComponent<engine::RectTransform>()) {
        box->SetSize(1, std::max(preferred + kBoxPadding, DialogBgMinHeight));
    }
    if (side.Typer) {
        side.Typer->Play(content, kTypeDelay, kTypeInterval);
    }
    side.Arrow->SetActive(false);
    side.Panel->SetActive(true);
}

void UIDialog::SetLeft(const Ptr<engine::Sprite>& sprite, const std::string& name, const std::string& content)
{
    SetSide({V->GoLeft, V->GoRight, V->GoNameLeft, V->GoNameRight, V->GoArrowLeft, V->QELImageLeftImg,
             V->QELTextNameLeftTxt, V->QELTextDialogLeftTxt, m_LeftTyper},
            sprite, name, content);
}

void UIDialog::SetRight(const Ptr<engine::Sprite>& sprite, const std::string& name, const std::string& content)
{
    SetSide({V->GoRight, V->GoLeft, V->GoNameRight, V->GoNameLeft, V->GoArrowRight, V->QELImageRightImg,
             V->QELTextNameRightTxt, V->QELTextDialogRightTxt, m_RightTyper},
            sprite, name, content);
}

bool UIDialog::IsAnimFinish() const
{
    // A missing typer or animation counts as finished, so its absence cannot hold up the
    // conversation.
    const bool typed = (!m_LeftTyper || m_LeftTyper->IsFinish()) && (!m_RightTyper || m_RightTyper->IsFinish());
    const bool still = (!V || !V->AnimationLeft || !V->AnimationLeft->IsPlaying()) &&
                       (!V || !V->AnimationRight || !V->AnimationRight->IsPlaying());
    return typed && still;
}

void UIDialog::FinishAnim()
{
    for (const Ref<UITextTyper>& typer : {m_LeftTyper, m_RightTyper}) {
        if (typer) {
            typer->Stop(false);
        }
    }
    const auto finish = [](const Ref<engine::ClipPlayer>& animation, const char* clip) {
        if (animation && animation->IsPlaying()) {
            if (engine::ClipState* state = animation->GetState(clip)) {
                // Puts the clip at its end instead of letting it run out, so the panel stands in
                // its final pose.
                state->SetNormalizedTime(1);
            }
            animation->Play(clip);
        }
    };
    if (V) {
        finish(V->AnimationLeft, LeftAnimName);
        finish(V->AnimationRight, RightAnimName);
    }
}

void UIDialog::ShowSkipBtn(bool show)
{
    if (V) {
        V->GoSkipBtn->SetActive(show);
    }
}

} // namespace Q7::ScriptGame::Guide
