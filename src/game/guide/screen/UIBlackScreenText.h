#pragma once

#include "engine/ui/canvas/CanvasGroup.h"
#include "game/guide/screen/IBlackScreen.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIData.h"
#include "ui/window/UIWnd.h"

namespace Q7::ScriptGame::Guide {

struct UIBlackScreenTextView : QEL::UI::UIView
{
    UIBlackScreenTextView() : UIView("BlackScreen/UIBlackScreenText") {}

    QEL::UI::UIBind<engine::CanvasGroup> GoCanvasGroup{this, ""};
    QEL::UI::UIBind<QEL::UI::QELText> GoText{this, "Text"};
};

struct UIBlackScreenTextData : QEL::UI::UIData
{
    /// The localisation key of the line.
    std::string TextKey;
    /// Seconds that the line stays once it has faded in.
    float EachLineTiime = 2.0f;
};

/// One line of text on black.
class UIBlackScreenText final : public QEL::UI::UIWndOf<UIBlackScreenTextView, UIBlackScreenTextData>,
                                public IBlackScreen
{
public:
    engine::Task<> Enter(float fadeTime) override;
    engine::Task<> Playing() override;
    engine::Task<> Exit(float fadeTime) override;
};

} // namespace Q7::ScriptGame::Guide
