#pragma once

#include "base/math/Vector3.h"
#include "game/Fwd.h"
#include "game/city/traffic/ITrafficActor.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame::Exploration {

class ExplorationTeamModel;

/// One leg of a sailing team: the server's start, target and times turned into the boat's start and stop points,
/// direction, speed and place now, and a list of route points spaced by the teams' speed. Main thread only.
class ExplorationTeamMarchData
{
public:
    /// `fromRadius` and `toRadius` keep the boat that far from the start and the target; a return starts wherever
    /// the trip's time at the teams' speed says.
    void setData(int teamIndex, Vector3 startPos, Vector3 endPos, int64_t startTimeStamp, int64_t endTimeStamp,
                 float fromRadius, float toRadius, bool isReturn);
    void AddLinePoint();
    /// Not clamped: before the departure it lies behind the start, after the arrival beyond the stop.
    Vector3 curPos() const;
    const std::vector<Vector3>& LinePoints() const { return m_linePoints; }
    bool IsReachEndPos() const;
    bool IsNeedMarch() const { return StartTimeStamp < EndTimeStamp; }
    void FinishMarch();
    bool IsShowReachEndPos() const { return m_isShowReachEndPos; }
    /// A boat that reaches a target with a radius disappears into it.
    bool IsShowBoat() const { return !(IsReachEndPos() && m_ToRadius > 0); }
    void MarchToNextPos(ExplorationTeamModel& teamModel);
    /// Clears the leg and hides its line.
    void Release();

    int TeamIndex = 0;
    Vector3 StartPos;
    Vector3 EndPos;
    Vector3 LineStartPos;
    Vector3 LineEndPos;
    int64_t StartTimeStamp = 0;
    int64_t EndTimeStamp = 0;
    bool IsReady = false;

private:
    float m_duration = 0;
    Vector3 m_normal;
    Vector3 m_reversNormal;
    float m_distance = 0;
    std::vector<Vector3> m_linePoints;
    float m_speed = 0;
    bool m_isShowReachEndPos = false;
    float m_ToRadius = 0;
};

/// A sailing team as an actor of the traffic drawer.
class ExplorationMarchLineData final : public City::ITrafficActor
{
public:
    const std::vector<Vector3>* TrafficPoints() const override;
    int CurTrafficIndex() const override { return 0; }
    bool ShowEndPoint() const override { return true; }
    bool IsActorActive() const override { return true; }
    Vector3 GetPos() const override;
    bool IsShow() const override;
    City::TrafficScene GetTrafficScene() const override;

    int TeamIndex = 0;
};

} // namespace Q7::ScriptGame::Exploration
