#pragma once

#include "engine/animation/ClipPlayer.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptGame {

struct UICountdownView : UIView
{
    UICountdownView() : UIView("StormGame/UICountdown") {}

    UIBind<Node> GoCountDownNode{this, "CountDownNode"};
    UIBind<Node> GoStartNode{this, "StartNode", false};
    UIBind<QELText> LabDesc{this, "LabDesc"};
    UIBind<QELText> LabCountdown{this, "CountDownNode/LabCountdown"};
    UIBind<engine::ClipPlayer> AnimationCountdown{this, "CountDownNode/LabCountdown"};
};

/// Counts the seconds down to a server time, shows the start for the last one and ends once the time has passed.
/// Main thread only.
///
///     co_await UICountdown::Countdown(GameTime::I().Time() + 3500, desc);
class UICountdown final : public UIWndOf<UICountdownView>
{
public:
    UICountdown();

    /// Opens the window, counts down and closes it.
    static Task<> Countdown(std::int64_t endTime, std::string desc);
    /// Ends when the end time has passed.
    Task<> Start(std::int64_t endTime, std::string desc);

    bool Finished() const { return m_CountdownFinish; }

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void Update(float deltaTime) override;

private:
    void UpdateCountdown(bool force);

    std::int64_t m_EndTime = 0;
    bool m_CountdownFinish = false;
    std::int32_t m_RemainSecond = 0;
    std::string m_Desc;
};

} // namespace Q7::ScriptGame
