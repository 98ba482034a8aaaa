#pragma once

#include "engine/streams/Disposable.h"
#include "engine/tasks/Task.h"
#include "game/city/menu/CloverOperate.h"
#include "game/kit/widget/UnifyBubbles.h"

#include <cstdint>

namespace Q7::ScriptGame::City {

class ICloverView;

/// The operation menu on screen: it fills the buttons' icons, brings the ring into view, and starts a button's
/// operation on the building. Once the ring has grown to its size and the camera has come to rest, a button that a tap
/// cannot reach, past the screen's edge or under the HUD, brings the building to the middle of the screen. Main thread
/// only.
class CloverPresenter final : public UnifyWidget
{
public:
    struct Para : IUnifyWidgetPara
    {
        int64_t TargetId = 0;
        CloverOperates Operates;
    };

    explicit CloverPresenter(ICloverView* view);

    void OnOpen(const Ptr<IUnifyWidgetPara>& para) override;
    void DeInit() override;

    /// Gives the open menu other buttons, as when the building being placed moves; nothing is played again.
    void RefreshOperates(const CloverOperates& operates);
    void FreshIcon();
    void Focus() const;
    bool IsOffScreen() const;
    /// Whether a tap anywhere on every button, on the screen, reaches that button.
    bool IsReachable() const;
    /// Judges where the open ring stands as an opening does, once it and the camera are at rest: a tap on its building
    /// brings back a ring that a drag carried under the HUD or past the screen's edge.
    void JudgeAgain();
    void OnClickByIndex(int index);

    const Ptr<Para>& CurrentPara() const { return m_Para; }

private:
    void FocusOnTarget() const;
    /// Ends early when the menu closes or opens again meanwhile.
    Task<> KeepReachable(int opening);

    ICloverView* m_View = nullptr;
    Ptr<Para> m_Para;
    int m_Openings = 0;
    engine::Disposable m_ClickDis;
};

} // namespace Q7::ScriptGame::City
