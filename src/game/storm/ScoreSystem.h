#pragma once

#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "game/Fwd.h"

#include <cstdint>

namespace Q7::ScriptGame::StormGame {

struct TEventRepairFinish;

/// Scores one storm game: every finished repair earns points, a whole multiple of 100, and the end of the game turns
/// the points, the share of buildings left standing and the game's attack value into 0 to 3 stars. Main thread only.
class ScoreSystem final : public Object
{
public:
    void Init();
    void DeInit();
    void Evaluate();
    void ApplyScore(float delta, Vector3 pos);

    /// The stars of a ratio of repaired attack and surviving buildings; a ratio that is not a number gives none.
    static int32_t StarsOf(float ratio);

    float Score = 0;
    int32_t Star = 0;

private:
    void OnRepairFinish(const TEventRepairFinish& event);
};

} // namespace Q7::ScriptGame::StormGame
