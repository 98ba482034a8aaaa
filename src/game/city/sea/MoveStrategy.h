#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Q7::ScriptGame::City {

enum class MoveStrategyType : int32_t
{
    AroundCity = 0,
};

/// Where a swimmer goes next: fills a path from its position and answers the speed factor for it. The base leaves the
/// path as it is and answers 1 at once.
class MoveStrategy : public base::Object
{
public:
    virtual Task<float> NextPathAsync(Vector3 currentPos, std::shared_ptr<std::vector<Vector3>> result);
};

/// Paths to random points within a ring of radii round a city entity (round the swimmer itself once the entity is
/// gone), through water only.
class AroundCityMoveStrategy final : public MoveStrategy
{
public:
    static constexpr Vector2 DefaultRange{25, 35};
    static constexpr Vector2 DefaultSpeedScaleRange{0.8f, 1.2f};

    explicit AroundCityMoveStrategy(int64_t centerEntityId, Vector2 range = DefaultRange,
                                    Vector2 speedScaleRange = DefaultSpeedScaleRange)
        : m_CenterId(centerEntityId), m_Range(range), m_SpeedScaleRange(speedScaleRange)
    {}

    Task<float> NextPathAsync(Vector3 currentPos, std::shared_ptr<std::vector<Vector3>> result) override;

private:
    int64_t m_CenterId;
    Vector2 m_Range;
    Vector2 m_SpeedScaleRange;
};

} // namespace Q7::ScriptGame::City
