/*
 * Declares the floating bubble window, the view that binds its two layouts, and the record that
 * describes one line. Callers use the static functions, which look the window up themselves; the
 * instance methods work on a window already at hand. Lines wait in a deque and leave it as they
 * come on show, so the members after the deque describe just the line on screen.
 */
#pragma once

#include "base/math/Vector2.h"
#include "engine/animation/ClipPlayer.h"
#include "game/Fwd.h"
#include "script/widgets/UITextTyper.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Q7::ScriptGame::Guide {

/// One line of the floating dialogs.
struct FloatDialogDesc
{
    /// Below 1: a bubble without a head and a name.
    int32_t HeadDisplayKey = 0;
    // Shown only together with a head; the headless layout has no label for it.
    std::string Name;
    std::string Content;
    // Added to the bubble's resting position, not to the place of the line before.
    base::Vector2 Offset;
    // The audio event to play as the line appears; empty plays none.
    std::string Voice;
    /// The line waits for `Next` instead of going on by itself.
    bool CloseAutoNext = false;
};

struct UIFloatDialogView : QEL::UI::UIView
{
    UIFloatDialogView() : UIView("FTE/Prefab/UIFloatDialog") {}

    QEL::UI::UIBind<engine::Node> GoDialogItem{this, "DialogItem", false};
    QEL::UI::UIBind<engine::Node> GoContent{this, "DialogItem/Content"};
    QEL::UI::UIBind<QEL::UI::QELText> LabContent{this, "DialogItem/Content/LabContent"};
    QEL::UI::UIBind<engine::ClipPlayer> AnimationDialogItem{this, "DialogItem", false};
    QEL::UI::UIBind<QEL::UI::QELText> LabName{this, "DialogItem/LabName"};
    QEL::UI::UIBind<QEL::UI::QELImage> IconHead{this, "DialogItem/IconHead"};
    QEL::UI::UIBind<engine::Node> GoArrowPos{this, "DialogItem/ArrowPos"};
    // The headless layout has its own box, text and clip player, so a line without a head touches
    // none of the nodes above except to switch DialogItem off.
    QEL::UI::UIBind<engine::Node> GoDialogNoHead{this, "DialogNoHead", false};
    QEL::UI::UIBind<engine::Node> GoContentNoHead{this, "DialogNoHead/ContentNoHead"};
    QEL::UI::UIBind<QEL::UI::QELText> LabContentNoHead{this, "DialogNoHead/ContentNoHead/LabContentNoHead"};
    QEL::UI::UIBind<engine::ClipPlayer> AnimationDialogNoHead{this, "DialogNoHead", false};
};

/// Speech bubbles over the running game: a queue of lines, each typed out, kept a while and then led away before the
/// next. The window closes when the queue runs out.
class UIFloatDialog final : public QEL::UI::UIWndOf<UIFloatDialogView>
{
public:
    static constexpr float ContentTextMinHeight = 130.0f;
    // Exceeds the text's minimum by 78, the padding the box adds around its text, so both minimums
    // apply to the same short lines.
    static constexpr float ContentBgMinHeight = 208.0f;
    // Counted from the end of typing, not from the line's appearance.
    static constexpr float EndDuration = 3.0f;
    static constexpr const char* ShowAnim = "Anim_FloatDialogShow";
    static constexpr const char* HideAnim = "Anim_FloatDialogHide";

    UIFloatDialog();

    static void StartByDialogGroup(int32_t group, base::Vector2 offset = {}, bool closeAutoNext = false);
    static void Start(const std::vector<FloatDialogDesc>& list, bool immediately);
    static void Start(const FloatDialogDesc& desc, bool immediately);
    static void Next(bool immediately = false);

    // Drops waiting lines only; the one on screen has already left the queue and plays on.
    void Clear() { m_Dialogs.clear(); }
    void Append(const FloatDialogDesc& desc) { m_Dialogs.push_back(desc); }
    void ShowNext(bool immediately);
    void DoShowNext();

    // Does not count the line on show: 0 can mean that the last one is still being read.
    size_t QueueSize() const { return m_Dialogs.size(); }

protected:
    void OnLoad() override;
    void Update(float deltaTime) override;
    void OnHidden() override;

private:
    static Ptr<UIFloatDialog> OpenWindow();
    void Show(const FloatDialogDesc& desc);

    std::deque<FloatDialogDesc> m_Dialogs;
    // The current line's copy of the flag. ShowNext may clear it without changing the lines that
    // still wait.
    bool m_CloseAutoNext = false;
    // The time at which typing ended, or negative while the line is being typed or led away.
    float m_TypeEndTime = -1;
    bool m_HideAnimPlaying = false;
    std::string m_CurrentVoice;
    base::Vector2 m_OriginPos;
    Ref<UITextTyper> m_ContentTyper;
    Ref<engine::ClipPlayer> m_CurrentAnim;
};

} // namespace Q7::ScriptGame::Guide
