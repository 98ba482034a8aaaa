/*
 * Declares the black screen's chapter card: the view binds its nodes, the data picks the chapter,
 * and the window runs the steps of `IBlackScreen` on them.
 */
#pragma once

#include "engine/animation/ClipPlayer.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "game/Fwd.h"
#include "game/guide/screen/IBlackScreen.h"
#include "script/widgets/UITextTyper.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIData.h"
#include "ui/window/UIWnd.h"

#include <cstdint>

namespace Q7::ScriptGame::Guide {

struct UIBlackScreenChapterView : QEL::UI::UIView
{
    UIBlackScreenChapterView() : UIView("BlackScreen/UIBlackScreenChapter") {}

    QEL::UI::UIBind<engine::CanvasGroup> GoCanvasGroup{this, ""};
    // May be absent; the texts are then shown at once instead of being faded in by a clip.
    QEL::UI::UIBind<engine::ClipPlayer> GoAnimation{this, "Card"};
    QEL::UI::UIBind<QEL::UI::QELText> GoTitle{this, "Card/Title"};
    QEL::UI::UIBind<QEL::UI::QELText> GoSubTitle{this, "Card/SubTitle"};
    // Sits on the same node as `GoDesc`, so the typer is stopped before that text is cleared.
    QEL::UI::UIBind<UITextTyper> GoDescTyper{this, "Card/Desc"};
    QEL::UI::UIBind<QEL::UI::QELText> GoDesc{this, "Card/Desc"};
};

struct UIBlackScreenChapterData : QEL::UI::UIData
{
    /// The chapter's `Fort` in the chapter table.
    uint8_t ChapterIndex = 0;
};

/// A chapter's card on black: its name, its subtitle, and its description typed out.
class UIBlackScreenChapter final : public QEL::UI::UIWndOf<UIBlackScreenChapterView, UIBlackScreenChapterData>,
                                   public IBlackScreen
{
public:
    engine::Task<> Enter(float fadeTime) override;
    // Needs the data and a matching chapter row, and ends at once without them. Otherwise it holds
    // the title for 2 s, then types the description and waits 3 s more.
    engine::Task<> Playing() override;
    engine::Task<> Exit(float fadeTime) override;
};

} // namespace Q7::ScriptGame::Guide
