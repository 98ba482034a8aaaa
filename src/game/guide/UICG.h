#pragma once

#include "core/singleton/Singleton.h"
#include "engine/assets/Asset.h"
#include "engine/tasks/Task.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "game/Fwd.h"
#include "script/trees/CustomAction.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace Q7::ScriptGame {

/// A short slide show of pictures: each page fades in, stays and fades out.
class UICGCutscene final : public engine::Asset
{
public:
    float FadeInDuration = 1.0f;
    float StayDuration = 2.0f;
    float FadeOutDuration = 1.0f;
    std::vector<Ptr<engine::Sprite>> PageImages;
};

struct UICGHudView : QEL::UI::UIView
{
    UICGHudView() : UIView("UICG/Prefab/UICGHud") {}

    QEL::UI::UIBind<engine::CanvasGroup> PageCanvasGroup{this, "Page"};
    QEL::UI::UIBind<QEL::UI::QELImage> ImgPage{this, "Page/ImgPage"};
};

/// Shows the pages of a cut-scene.
class UICGHud final : public QEL::UI::UIWndOf<UICGHudView>
{
public:
    engine::Task<> Run(Ptr<UICGCutscene> cutscene);
};

/// Plays cut-scenes in their window. Main thread only.
class UICGMgr final : public QEL::Singleton<UICGMgr>
{
public:
    engine::Task<> Run(Ptr<UICGCutscene> cutscene);

private:
    friend class QEL::Singleton<UICGMgr>;
    UICGMgr() = default;
};

/// A tree action that plays a cut-scene and succeeds once its window has closed after the last page.
class UICGAction final : public CustomAction
{
public:
    Ptr<UICGCutscene> Cutscene;

protected:
    void OnCustomStart() override;
    engine::TaskStatus OnCustomUpdate() override { return m_Status; }

private:
    engine::Task<> Play();

    engine::TaskStatus m_Status = engine::TaskStatus::Running;
};

} // namespace Q7::ScriptGame
