#pragma once

#include "engine/streams/Disposable.h"
#include "game/city/menu/CloverOperate.h"
#include "game/kit/widget/UnifyBubbles.h"

#include <cstdint>

namespace Q7::ScriptGame::City {

class ICloverView;

/// The operation menu on screen: it fills the buttons' icons, brings the ring into view, and starts a button's
/// operation on the building. Main thread only.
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
    void OnClickByIndex(int index);

    const Ptr<Para>& CurrentPara() const { return m_Para; }

private:
    ICloverView* m_View = nullptr;
    Ptr<Para> m_Para;
    engine::Disposable m_ClickDis;
};

} // namespace Q7::ScriptGame::City
