/*
 * Turns one leg's end points and server times into a position that can be asked for at any moment.
 * setData derives direction, stop points and speed once; curPos then works from the game clock
 * alone, so skipped frames cause no drift. The route points are a separate list for drawing and do
 * not steer the boat. The traffic actor at the end holds just a team index and looks its march up
 * on each question, so it copes with a march that has gone.
 */
#include "game/exploration/ExplorationTeamMarchData.h"

#include "core/log/D.h"
#include "game/exploration/ExplorationDef.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMarchLineDrawerMgr.h"
#include "game/exploration/ExplorationTeamModel.h"
#include "net/time/GameTime.h"

namespace Q7::ScriptGame::Exploration {
namespace {

constexpr float kNoLength = 1e-5F;

// Points closer than kNoLength give a zero vector instead of a division by almost nothing.
Vector3 Direction(Vector3 from, Vector3 to)
{
    const Vector3 delta = to - from;
    const float length = delta.Magnitude();
    return length > kNoLength ? delta / length : Vector3::Zero;
}

} // namespace

void ExplorationTeamMarchData::setData(int teamIndex, Vector3 startPos, Vector3 endPos, int64_t startTimeStamp,
                                       int64_t endTimeStamp, float fromRadius, float toRadius, bool isReturn)
{
    TeamIndex = teamIndex;
    m_normal = Direction(startPos, endPos);
    m_reversNormal = Direction(endPos, startPos);
    LineStartPos = startPos;
    LineEndPos = endPos;
    StartTimeStamp = startTimeStamp;
    EndTimeStamp = endTimeStamp;
    // The stamps are in milliseconds, the duration in seconds.
    m_duration = static_cast<float>(endTimeStamp - startTimeStamp) / 1000.0F;
    m_ToRadius = toRadius;
    EndPos = endPos + m_reversNormal * toRadius;
    const auto speed = static_cast<float>(ExplorationDef::TeamMoveSpeed());
    // Take a target 100 away, radii 10 and 5, 10 seconds and a team speed of 8. EndPos is at 95
    // either way. Outward, StartPos is at 10; on a return it is at 95 - (80 - 10 - 5) = 30. EndPos
    // must be set first, as the return counts back from it.
    StartPos = isReturn ? EndPos + m_reversNormal * (m_duration * speed - fromRadius - toRadius)
                        : startPos + m_normal * fromRadius;
    m_distance = Vector3::Distance(StartPos, EndPos);
    // Speed comes from distance over time, not from the configured speed, so the boat meets EndPos
    // just at EndTimeStamp: above, 8.5 outward and 6.5 on the return.
    m_speed = m_duration > 0 ? m_distance / m_duration : 0;
    m_isShowReachEndPos = toRadius > 0;
    D::I().Log("lineStartPos:{0} lineEndPos:{1} startPos:{2} endPos:{3} fromRadius:{4} toRadius:{5} distance:{6} "
               "m_normal:{7} m_reversNormal:{8}  move speed::{9}  use time::{10}",
               LineStartPos, LineEndPos, StartPos, EndPos, fromRadius, toRadius, m_distance, m_normal, m_reversNormal,
               m_speed, m_duration);
    AddLinePoint();
}

void ExplorationTeamMarchData::AddLinePoint()
{
    m_linePoints.clear();
    m_linePoints.push_back(LineStartPos);
    // A step that makes no way would never reach the target: the route is then its two ends.
    const bool isMoving = Vector3::Distance(LineStartPos, LineEndPos) >= kNoLength;
    // A route of length 10 with a step of 4 gives points at 0, 4, 8 and 10: the next step to 12
    // would pass the end, so the loop stops and the end is added after it.
    for (Vector3 point = LineStartPos; isMoving;) {
        const auto step = static_cast<float>(ExplorationDef::TeamMoveSpeed());
        if (step <= 0) {
            break;
        }
        const Vector3 next = point + m_normal * step;
        if (Vector3::Distance(next, point) > Vector3::Distance(LineEndPos, point)) {
            break;
        }
        m_linePoints.push_back(next);
        point = next;
    }
    m_linePoints.push_back(LineEndPos);
}

Vector3 ExplorationTeamMarchData::curPos() const
{
    if (m_duration <= 0) {
        return EndPos;
    }
    // The subtraction comes before the conversion to float, which could not hold a large
    // millisecond stamp exactly.
    const float elapsed = static_cast<float>(QEL::GameTime::I().Time() - StartTimeStamp) / 1000.0F;
    return StartPos + m_normal * m_speed * elapsed;
}

bool ExplorationTeamMarchData::IsReachEndPos() const
{
    return QEL::GameTime::I().Time() >= EndTimeStamp;
}

// Equal stamps make IsNeedMarch false, and the zero duration makes curPos return the zeroed
// EndPos. The route points stay until Release or the next setData.
void ExplorationTeamMarchData::FinishMarch()
{
    StartTimeStamp = 0;
    EndTimeStamp = 0;
    m_duration = 0;
    StartPos = Vector3::Zero;
    EndPos = Vector3::Zero;
}

void ExplorationTeamMarchData::MarchToNextPos(ExplorationTeamModel& teamModel)
{
    if (m_linePoints.empty()) {
        AddLinePoint();
    }
    teamModel.SetModelPos(curPos(), true);
}

void ExplorationTeamMarchData::Release()
{
    StartPos = Vector3::Zero;
    EndPos = Vector3::Zero;
    m_normal = Vector3::Zero;
    IsReady = false;
    m_speed = 0;
    m_linePoints.clear();
    ExplorationMarchLineDrawerMgr::I().HideMarchLine(TeamIndex);
}

// The line's questions look up the march without the lookup's error: the traffic asks each frame, and a boat whose
// march ended would log once a frame until its line is dropped.
const std::vector<Vector3>* ExplorationMarchLineData::TrafficPoints() const
{
    const ExplorationTeamMarchData* march = ExplorationMapMgr::I().FindTeamMarchData(TeamIndex);
    // This points into the march's own list, which AddLinePoint rewrites and Release empties.
    return march ? &march->LinePoints() : nullptr;
}

Vector3 ExplorationMarchLineData::GetPos() const
{
    const ExplorationTeamMarchData* march = ExplorationMapMgr::I().FindTeamMarchData(TeamIndex);
    return march ? march->curPos() : Vector3::Zero;
}

bool ExplorationMarchLineData::IsShow() const
{
    const ExplorationTeamMarchData* march = ExplorationMapMgr::I().FindTeamMarchData(TeamIndex);
    return march && !march->IsReachEndPos();
}

City::TrafficScene ExplorationMarchLineData::GetTrafficScene() const
{
    return City::TrafficScene::Explore;
}

} // namespace Q7::ScriptGame::Exploration
