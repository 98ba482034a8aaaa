#pragma once

#include "engine/ui/canvas/CanvasGroup.h"
#include "game/guide/screen/IBlackScreen.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

namespace Q7::ScriptGame::Guide {

struct UIBlackScreenImageView : QEL::UI::UIView
{
    UIBlackScreenImageView() : UIView("BlackScreen/UIBlackScreenImage") {}

    QEL::UI::UIBind<engine::CanvasGroup> GoCanvasGroup{this, ""};
};

/// Plain black.
class UIBlackScreenImage final : public QEL::UI::UIWndOf<UIBlackScreenImageView>, public IBlackScreen
{
public:
    engine::Task<> Enter(float fadeTime) override;
    engine::Task<> Playing() override;
    engine::Task<> Exit(float fadeTime) override;
};

/// The fades that every black screen shares.
engine::Task<> EnterBlack(base::Ref<engine::CanvasGroup> group, float fadeTime);
engine::Task<> ExitBlack(base::Ref<engine::CanvasGroup> group, float fadeTime);

} // namespace Q7::ScriptGame::Guide
