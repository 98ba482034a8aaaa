#pragma once

#include "map/Fwd.h"

#include <cstdint>
#include <memory>

namespace QEL::Map {

/// Tells the map engine the render quality, so that layers can leave out what is finer than it.
class IQualityControl
{
public:
    virtual ~IQualityControl() = default;
    virtual int32_t GetCurrentQuality() = 0;
};

/// The process-wide quality provider. Main thread.
class QualityControl
{
public:
    /// None uninstalls it.
    static void SetImpl(std::shared_ptr<IQualityControl> impl);
    /// The provider's level, or -1 without one, at which nothing is left out.
    static int32_t GetCurrentQuality();

private:
    static inline std::shared_ptr<IQualityControl> mImpl;
};

} // namespace QEL::Map
