#pragma once

#include "ui/touch/EngineTouch.h"
#include "ui/touch/ITouchManagerImpl.h"

#include <span>
#include <vector>

namespace engine {
struct Touch;
} // namespace engine

namespace QEL {

/// The fingers on the screen as a touch source. It hears only frames that have touches off the UI, so a released touch
/// stays listed until the next finger comes down. Main thread only.
class EngineInput final : public Object, public ITouchManagerImpl
{
public:
    int touchCount() const override { return static_cast<int>(mTouchies.size()); }
    int deviceTouchCount() const override;
    Ptr<ITouch> GetTouch(int index) const override { return mTouchies.at(index); }
    void ClearTouches() override { mTouchies.clear(); }
    void Update() override {}
    void RegisterTouch() override;
    void UnRegisterTouch() override;

private:
    void OnTouchStateChanged(std::span<const Touch> touches);
    void Follow(const Touch& touch);

    /// In the order in which they came down.
    std::vector<Ptr<EngineTouch>> mTouchies;
};

} // namespace QEL
