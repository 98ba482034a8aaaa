#pragma once

#include "engine/ui/canvas/CanvasGroup.h"
#include "game/guide/screen/IBlackScreen.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

#include <functional>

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
/// Both stop where `current` turns false: the window serves a newer entry then.
engine::Task<> EnterBlack(base::Ref<engine::CanvasGroup> group, float fadeTime, std::function<bool()> current);
engine::Task<> ExitBlack(base::Ref<engine::CanvasGroup> group, float fadeTime, std::function<bool()> current);

} // namespace Q7::ScriptGame::Guide
