#pragma once

#include "core/singleton/Singleton.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"
#include "game/city/building/ConnectPairData.h"
#include "game/city/entity/CityEntityMgr.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class SpringJoint;
} // namespace engine

namespace Q7::ScriptGame::City {

/// Ties the floating boards of neighbouring buildings together with springs, so that the city moves as one, and tells
/// the height of the board under a point. Who is tied to whom the building manager decides. Main thread only.
class FloatPhysics final : public QEL::Singleton<FloatPhysics>
{
public:
    static constexpr float Spring = 120.0F;
    /// How far the deck stands above its model's origin.
    static constexpr float BoardDeckHeight = 0.6F;

    /// Ties `go` to `target`; with no target, or a pair already tied either way, only frees `go`'s body.
    void Connect(const Ref<engine::Node>& go, const Ref<engine::Node>& target);
    /// Forgets every pair with `go` and destroys the springs that pull towards it; its own go with its node.
    void Break(const Ref<engine::Node>& go);
    /// What one who asks for the board under its point in every frame keeps from one ask to the next: the building
    /// on the cell of its last point, and the height that it found there, at that pose of the board's model, so that
    /// one who stands still on a board that does not move asks no matrices again.
    struct BoardProbe
    {
        /// The cell of the last point and whether a building stood on it, as the grid's occupants were at `Ids`, so
        /// that one who stays on a cell does not look its occupant up again until the grid's occupants change.
        int CellX = 0;
        int CellZ = 0;
        std::uint64_t Ids = 0;
        bool IsCellKept = false;
        bool OnBuilding = false;
        CityEntityHandle<RCityEntity> Building;
        Ref<const engine::Node> Model;
        float X = 0;
        float Z = 0;
        float Height = 0;
        std::uint32_t Pose = 0;
    };

    /// The surface of the building's board on the cell under (x, z), at that point; 0 where no building stands.
    float GetBoardHeight(float x, float z) const;
    /// The same, for an asker that keeps its probe.
    float GetBoardHeight(float x, float z, BoardProbe& probe) const;

    const ConnectPairData& Pairs() const { return m_ConnectPair; }
    /// The springs that pull towards `target`.
    std::size_t JointsTowards(const Ref<engine::Node>& target) const;

private:
    friend class QEL::Singleton<FloatPhysics>;
    FloatPhysics() = default;

    void ConnectBody(const Ref<engine::Node>& go, const Ref<engine::Node>& target);

    ConnectPairData m_ConnectPair;
    std::unordered_map<Ref<engine::Node>, std::vector<Ref<engine::SpringJoint>>> m_GoConnectedJoints;
};

} // namespace Q7::ScriptGame::City
