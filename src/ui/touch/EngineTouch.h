#pragma once

#include "base/object/Object.h"
#include "ui/touch/ITouch.h"
#include "ui/touch/TouchHistory.h"

#include <optional>

namespace QEL {

/// One finger, from its press until its source drops it.
class EngineTouch : public Object, public ITouch
{
public:
    explicit EngineTouch(int fingerId) : mFingerID(fingerId) {}

    Vector2 position() const override { return mHistory.current(); }
    Vector2 lastPosition() const override { return mHistory.previous(); }
    /// Where it came down.
    Vector2 touchPosition() const { return mHistory.startPosition(); }
    MapTouchState state() const override { return mState; }
    const TouchHistory& history() const override { return mHistory; }
    bool isMoved() const override { return mHistory.isMoved(); }
    int fingerId() const override { return mFingerID; }
    Vector2 scrollDelta() const override { return mScrollDelta; }

    bool debugFlagIsSet() const override { return mCover.has_value(); }
    bool debugUIObj() const override { return mCover && mCover->IsOverUi; }
    bool blockUIClick() const override { return mCover && mCover->BlocksClick; }
    bool blockUIDrag() const override { return mCover && mCover->BlocksDrag; }
    void SetUiCover(UiCover cover) override { mCover = cover; }

    void SetState(MapTouchState state) { mState = state; }
    void AddPosition(Vector2 point) { mHistory.AddPoint(point); }
    void SetScrollDelta(Vector2 notches) { mScrollDelta = notches; }

    /// Forgets the positions and the classification, for a source that uses the object again.
    virtual void Reset()
    {
        mHistory.Clear();
        mCover.reset();
    }

    /// Whether its source still counts on it.
    bool alive = false;

private:
    static constexpr float kJitterPixels = 2;

    TouchHistory mHistory{kJitterPixels};
    MapTouchState mState = MapTouchState::Touch;
    std::optional<UiCover> mCover;
    Vector2 mScrollDelta;
    int mFingerID;
};

} // namespace QEL
