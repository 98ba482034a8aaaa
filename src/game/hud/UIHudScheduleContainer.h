#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

namespace Q7::ScriptGame::City::Event {
struct TEventCityScheduleStateChange;
} // namespace Q7::ScriptGame::City::Event

namespace Q7::ScriptGame {

struct UIHudScheduleContainerView : UIView
{
    UIHudScheduleContainerView() : UIView("HUD/Prefab/Container/UIHudScheduleContainer") {}

    UIBind<QELText> CurTime{this, "CurTime"};
    UIBind<QELImage> ScheduleIcon{this, "ScheduleIcon"};
    UIClick OnScheduleBarClick{this, "ScheduleBg"};
};

/// The HUD's clock: the city's time of day, redrawn once per game minute. Main thread only.
class UIHudScheduleContainer final : public UIContainerOf<UIHudScheduleContainerView>
{
public:
    /// Redraws when the game minute has changed since the last drawing.
    void UpdateGameTime();

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;
    void OnRegisterEvents() override;

private:
    void OnScheduleStateChange(const City::Event::TEventCityScheduleStateChange& event);

    int m_Minutes = 0;
};

} // namespace Q7::ScriptGame
