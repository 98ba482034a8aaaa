/*
 * Moves a shark one step per frame: it turns towards the next path point, or along the side of an
 * obstacle ahead, then advances and hands its speed and turn to the animator. Update and
 * SetMoveStrategy run the same step, and a step without a usable path swims on and starts an
 * asynchronous request for one. The path vector is shared with the strategy that fills it. The
 * time of the last collision links the probing to the steering, which holds its heading for a
 * while afterwards.
 */
#include "game/city/sea/SharkCtrl.h"

#include "config/tables/buildings.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/kit/utils/LRandom.h"
#include "script/settings/DisplayKeyID.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame::City {
namespace {

const engine::NameHash AnimMoveSpeed("MoveSpeed");
const engine::NameHash AnimRotSpeed("RotSpeed");

float GameSeconds()
{
    return static_cast<float>(engine::Time::ScaledTime());
}

/// The id of the city hall's logic entity, 0 without one.
int64_t CityHallId()
{
    const Ptr<LCityEntity> hall = CityEntityMgr::I().OneLCityBuilding(XCfg::BuildingIDType::CityHall);
    return hall ? hall->ID() : 0;
}

} // namespace

void SharkCtrl::RegisterType()
{
    Reflect<SharkCtrl, engine::Component>("SharkCtrl")
        .Field("MoveSpeed", &SharkCtrl::MoveSpeed)
        .Field("RotSpeed", &SharkCtrl::RotSpeed)
        .Field("Acceleration", &SharkCtrl::Acceleration)
        .Field("ArriveSqrThreshold", &SharkCtrl::ArriveSqrThreshold)
        .Field("PathDurationRange", &SharkCtrl::PathDurationRange);
}

void SharkCtrl::Awake()
{
    m_Animator = GetNode()->GetComponentInChildren<engine::Animator>(true);
    if (m_Animator) {
        const std::string path =
            ToDisplayKeyAssetPath(ScriptCore::DisplayKeyID::SharkCtrlAnimatorController, DisplayKeyType::Prefab);
        if (const Ptr<engine::AnimatorController> controller =
                ResourceMgr::LoadResource<engine::AnimatorController>(path)) {
            m_Animator->SetController(controller);
        }
    }
    // A strategy set before this point is kept.
    if (!m_MoveStrategy) {
        InitMoveStrategy();
    }
    UpdateAnimation();
}

void SharkCtrl::InitMoveStrategy()
{
    if (MoveStrategyType == MoveStrategyType::AroundCity) {
        m_MoveStrategy = New<AroundCityMoveStrategy>(CityHallId());
    }
}

// A path still being followed is kept, and the new strategy is asked when that one ends. Without a
// path the request starts from the node's present position, so place the node first.
void SharkCtrl::SetMoveStrategy(Ptr<MoveStrategy> strategy)
{
    m_MoveStrategy = std::move(strategy);
    Step();
}

void SharkCtrl::Update()
{
    Step();
}

void SharkCtrl::Step()
{
    // Motion comes first, so the animator gets this frame's speed and a request starts from the
    // position already reached.
    const bool free = UpdateMotion();
    UpdateAnimation();
    if (free) {
        m_TargetMoveSpeed = 0;
        RefreshPathAsync();
    }
}

void SharkCtrl::UpdateAnimation()
{
    if (m_Animator) {
        m_Animator->SetFloat(AnimMoveSpeed, m_MoveSpeed);
        m_Animator->SetFloat(AnimRotSpeed, m_RotSpeed);
    }
}

bool SharkCtrl::UpdateMotion()
{
    // A path ends when its points are used up or its time runs out, whichever comes first.
    if (m_Index < static_cast<int>(m_Path->size()) && GameSeconds() <= m_PathEndTime) {
        if (MoveTo((*m_Path)[static_cast<std::size_t>(m_Index)])) {
            ++m_Index;
        }
        return false;
    }
    const Vector3 position = GetNode()->Position();
    const Vector3 forward = GetNode()->Forward();
    Vector3 newForward = forward;
    Vector3 normal;
    if (GetCollisionNormal(position, forward, normal, 25)) {
        AdjustForward(position, forward, normal, newForward, 2);
    }
    Move(newForward);
    return true;
}

Task<> SharkCtrl::RefreshPathAsync()
{
    // A free shark comes here every frame, so this check keeps a second request from clearing the
    // path while the first is filling it.
    if (m_Thinking || !m_MoveStrategy) {
        co_return;
    }
    m_Path->clear();
    m_Index = 0;
    m_Thinking = true;
    // However the request ends, the shark may ask again.
    struct ClearThinking
    {
        SharkCtrl* Owner;
        ~ClearThinking() { Owner->m_Thinking = false; }
    } clear{this};
    // The local pointer keeps the strategy alive across the wait, even if SetMoveStrategy replaces
    // the member meanwhile.
    const Ptr<MoveStrategy> strategy = m_MoveStrategy;
    m_MoveSpeedScale = co_await strategy->NextPathAsync(GetNode()->Position(), m_Path);
    // The time counts from the path's arrival, not from the request. With a draw of 8, a path that
    // arrives at second 100 is dropped after second 108, even with points left.
    m_PathEndTime = GameSeconds() + LRandom::GetRandom(PathDurationRange.x, PathDurationRange.y);
    m_LastCollisionTime = 0;
}

bool SharkCtrl::MoveTo(Vector3 target)
{
    const Vector3 p = GetNode()->Position();
    const Vector3 f = GetNode()->Forward();
    const Vector3 offset = target - p;
    // A target at the shark's own position has no direction, and dividing by its zero length would
    // give NaN.
    const Vector3 t = offset.Magnitude() > 0.00001f ? offset / offset.Magnitude() : Vector3::Zero;
    Vector3 newForward = f;
    Vector3 normal;
    if (GetCollisionNormal(p, f, normal, 20)) {
        // For 1.5 seconds after a collision the heading stays as it is. Turning to the target at
        // once would steer the shark back into the obstacle it has just turned from.
        AdjustForward(p, f, normal, newForward, 2);
    } else if (GameSeconds() - m_LastCollisionTime > 1.5f) {
        newForward = Vector3::Slerp(f, t, RotSpeed * engine::Time::DeltaTime());
    }
    // The turn made in this frame, in degrees and without a sign. The clamp matters because
    // rounding can push the cosine just above 1, where acos gives NaN.
    const float lengths = std::sqrt(f.SqrMagnitude() * newForward.SqrMagnitude());
    m_RotSpeed =
        lengths < 1e-15f ? 0 : std::acos(std::clamp(Vector3::Dot(f, newForward) / lengths, -1.0f, 1.0f)) * 57.29578f;
    Move(newForward);
    // The threshold is a squared distance: 36 means within 6 units.
    return (target - GetNode()->Position()).SqrMagnitude() < ArriveSqrThreshold;
}

void SharkCtrl::Move(Vector3 forward)
{
    if (forward.SqrMagnitude() > 0) {
        GetNode()->SetForward(forward);
    }
    m_TargetMoveSpeed = m_MoveSpeedScale * MoveSpeed;
    // The speed changes by at most Acceleration times the frame time. At 15 and frames of 0.02 s
    // that is 0.3 a frame, so reaching 5.1 from rest takes 17 frames.
    m_MoveSpeed = MoveTowards(m_MoveSpeed, m_TargetMoveSpeed, Acceleration * engine::Time::DeltaTime());
    GetNode()->SetPosition(GetNode()->Position() + forward * (engine::Time::DeltaTime() * m_MoveSpeed));
}

Vector3 SharkCtrl::TurnAboutY(Vector3 v, float degrees)
{
    const float radians = degrees * 0.017453292f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {(v.x * c) + (v.z * s), v.y, (-v.x * s) + (v.z * c)};
}

// Probes ahead and, on a hit, answers the side of the obstacle that faces the shark. A cell that
// is not water but leads to no entity counts as no collision.
bool SharkCtrl::GetCollisionNormal(Vector3 pos, Vector3 dir, Vector3& normal, float angle)
{
    normal = Vector3::Right;
    // Probing starts where this frame's move would end at the current speed.
    const Vector3 start = pos + dir * (m_MoveSpeed * engine::Time::DeltaTime());
    std::vector<Vector3> probes;
    if (angle > 1) {
        probes = {TurnAboutY(dir, angle), TurnAboutY(dir, -angle), dir};
    } else {
        probes = {dir};
    }
    Vector2Int cell;
    bool hit = false;
    for (const Vector3& probe : probes) {
        if (CheckNotWater(start, probe, 8, 1, cell)) {
            hit = true;
            break;
        }
    }
    if (!hit) {
        return false;
    }
    int64_t id = 0;
    if (!CityBlockMgr::I().GetBlockIdData(cell.x, cell.y, id, true)) {
        return false;
    }
    const Ptr<LCityEntity> entity = CityEntityMgr::I().OneLCityEntity(id);
    if (!entity) {
        return false;
    }
    const RectInt rect = entity->PlaceInfo.AreaRect();
    const Vector2 centre(static_cast<float>(rect.x) + (static_cast<float>(rect.width) / 2),
                         static_cast<float>(rect.y) + (static_cast<float>(rect.height) / 2));
    const auto w = static_cast<float>(rect.width);
    const auto h = static_cast<float>(rect.height);
    // Compares the slope from the centre to the shark with the rectangle's diagonal. For a 4 by 2
    // area, an offset of (6, 2) gives 1.33, within 2, so the normal is Right; an offset of (1, 5)
    // gives 20, so it is Forward. With equal x the division gives infinity, which also selects
    // Forward or Back.
    const float s = (pos.z - centre.y) / (pos.x - centre.x) * w;
    if (-h <= s && s <= h) {
        normal = pos.x > centre.x ? Vector3::Right : Vector3::Left;
    } else {
        normal = pos.z > centre.y ? Vector3::Forward : Vector3::Back;
    }
    m_LastCollisionTime = GameSeconds();
    return true;
}

bool SharkCtrl::CheckNotWater(Vector3 start, Vector3 dir, float stepCount, float stepSize, Vector2Int& cell)
{
    cell = Vector2Int::Zero;
    const CityBlockMgr& grid = CityBlockMgr::I();
    for (int i = 0; static_cast<float>(i) < stepCount; ++i) {
        const Vector3 point = start + dir * (static_cast<float>(i) * stepSize);
        int x = 0;
        int z = 0;
        // A point without a grid cell is passed over, so it does not count as an obstacle.
        if (!grid.Position2BlockPos(point, x, z)) {
            continue;
        }
        if (grid.GetCityBlockInfo(x, z) != CityBlockInfo::Water) {
            cell = Vector2Int(x, z);
            return true;
        }
    }
    return false;
}

void SharkCtrl::AdjustForward(Vector3 pos, Vector3 forward, Vector3 normal, Vector3& newForward, int iterateCount)
{
    newForward = forward;
    Vector3 probeNormal = normal;
    while (iterateCount > 0) {
        --iterateCount;
        Vector3 solveDir;
        // Each pass turns from the original heading, so passes do not add up to a sharper turn.
        // The next pass runs only if the direction just chosen is blocked too, and then uses the
        // normal found there.
        newForward = ForwardAloneNormal(forward, probeNormal, solveDir);
        if (iterateCount == 0 || !GetCollisionNormal(pos, solveDir, probeNormal, 0)) {
            break;
        }
    }
}

Vector3 SharkCtrl::ForwardAloneNormal(Vector3 forward, Vector3 normal, Vector3& solveDir) const
{
    // At 80 degrees, not 90, the direction still leads a little away from the obstacle. For normal
    // (1, 0, 0) the choices are about (0.17, 0, -0.98) and (0.17, 0, 0.98); heading (-0.6, 0, 0.8)
    // has a negative product with the first and takes the second.
    const Vector3 a = TurnAboutY(normal, 80);
    const Vector3 b = TurnAboutY(normal, -80);
    solveDir = Vector3::Dot(forward, a) > 0 ? a : b;
    return Vector3::Slerp(forward, solveDir, RotSpeed * engine::Time::DeltaTime());
}

} // namespace Q7::ScriptGame::City
