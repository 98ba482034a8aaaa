#pragma once

#include "base/object/Object.h"

#include <string>

namespace DebugConosle {

/// A small overlay that the console relays to: once a frame and in every GUI pass.
class ConsoleComponent : public base::Object
{
public:
    /// By default the last part of the class's name.
    virtual std::string ComponentName() const;
    virtual void OnGUIDrawing() = 0;
    virtual void OnUpdate() {}
};

} // namespace DebugConosle
