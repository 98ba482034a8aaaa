#pragma once

#include "engine/streams/Observable.h"
#include "game/Fwd.h"

#include <cstdint>

namespace Q7::ScriptGame {

// What the progress and grade bubbles read, every frame, for the thing that they stand over.

class IUnifyProgressWidgetModel
{
public:
    virtual ~IUnifyProgressWidgetModel() = default;
    virtual float GetCurrentProgressValue(std::int64_t targetId) const = 0;
    virtual float GetMaxProgressValue(std::int64_t targetId) const = 0;
    virtual float GetStartFillAmount() const { return 0; }
};

class IUnifyProgressNumWidgetModel : public IUnifyProgressWidgetModel
{
public:
    /// The number beside the bar.
    virtual std::int64_t GetNum(std::int64_t targetId) const = 0;
};

class IUnifyGradeNumModel
{
public:
    virtual ~IUnifyGradeNumModel() = default;
    /// None while nothing reports changes.
    virtual const engine::Observable<int>* OnCurrentNumChange() const = 0;
    virtual const engine::Observable<int>* OnMaxNumChange() const = 0;
    virtual int GetMaxNum() const = 0;
    virtual int GetCurrentNum() const = 0;
};

} // namespace Q7::ScriptGame
