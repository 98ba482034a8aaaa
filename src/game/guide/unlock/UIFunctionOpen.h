#pragma once

#include "base/math/Vector3.h"
#include "engine/animation/ClipPlayer.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>

namespace Q7::ScriptGame::FunctionOpen {

struct UIFunctionOpenData final : UIData
{
    std::int32_t FuncId = 0;
};

struct UIFunctionOpenView : UIView
{
    UIFunctionOpenView() : UIView("FunctionOpen/UIFunctionOpen") {}

    UIBind<Node> UnlockNode{this, "UnlockNode", false};
    UIBind<Node> UnlockFx{this, "UnlockFx", false};
    UIBind<Node> TrailFx{this, "TrailFx", false};
    UIBind<QELText> FuncName{this, "FuncName"};
    UIBind<QELImage> FuncIcon{this, "FuncIcon"};
    /// Pops the function's icon and name in each time they are switched on; the window never drives it.
    UIBind<engine::ClipPlayer> AnimationUnlock{this, "UnlockNode"};
};

/// Announces a function that has just opened: an unlock effect, the function's icon and name, then a trail that flies
/// to the function's place on screen. It hides itself when done, after 2.85 s of real time; a tap that the player
/// meant for it and that lands just after reaches nothing behind it. Main thread only.
class UIFunctionOpen final : public UIWndOf<UIFunctionOpenView, UIFunctionOpenData>
{
public:
    enum class Stage
    {
        UnlockEffect = 0,
        ShowFunction = 1,
        TrailEffect = 2,
        End = 3,
    };

    Stage CurrentStage() const { return m_Stage; }
    Vector3 TrailStartPos() const { return m_TrailStartPos; }
    Vector3 TrailEndPos() const { return m_TrailEndPos; }

protected:
    void OnSetInitData() override;
    void OnLoad() override;
    void OnRefresh() override;
    void OnShown() override;
    void Update(float deltaTime) override;

private:
    /// A window that waited in the cache plays from the start again.
    void Restart();

    /// How long after the window has gone a touch still counts as meant for it: a tap is on its way for a few tenths
    /// of a second before it lands.
    static constexpr double kLateTapSeconds = 0.5;

    std::int32_t m_FuncId = 0;
    float m_EffectDur = 1.1f;
    float m_AnimDur = 1.25f;
    float m_TrailDur = 0.5f;
    double m_StartTime = 0;
    Stage m_Stage = Stage::UnlockEffect;
    Vector3 m_TrailStartPos;
    Vector3 m_TrailEndPos;
};

} // namespace Q7::ScriptGame::FunctionOpen
