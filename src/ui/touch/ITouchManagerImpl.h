#pragma once

#include "base/object/Ptr.h"
#include "ui/touch/ITouch.h"

namespace QEL {

/// A source of touches for `TouchManager`.
class ITouchManagerImpl
{
public:
    virtual ~ITouchManagerImpl() = default;

    virtual int touchCount() const = 0;
    /// Also counts the fingers that are on the UI.
    virtual int deviceTouchCount() const = 0;
    /// Throws for an index beyond `touchCount`.
    virtual Ptr<ITouch> GetTouch(int index) const = 0;
    virtual void ClearTouches() = 0;
    /// After the frame's touches have been read.
    virtual void Update() = 0;

    /// Start and stop listening to the input manager.
    virtual void RegisterTouch() = 0;
    virtual void UnRegisterTouch() = 0;
};

} // namespace QEL
