#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"
#include "game/exploration/ExplorationTeamMarchData.h"
#include "game/exploration/ExplorationTeamModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace cspb {
class AllExplorationNtf;
class ExplorationRemoveUnitNtf;
class ExplorationTroopInfo;
class ExplorationUnit;
class ExplorationUnitNtf;
} // namespace cspb

namespace XCfg {
struct ExplorationUnit;
}

namespace Q7::ScriptGame::Exploration {

class ExplorationMapUnit;
class FTECycloneCtrl;
struct TEventExplorationTeamStateChange;

/// The exploration sea while the player is on it: it asks the server for the map, keeps the explore points, puts one
/// boat per team on the sea and sails it along its team's leg with a drawn route, shows the teams' bubbles, chooses
/// the team that a point's window sends, and drives the fog, the camera and the tutorial's cyclone. `ExplorationMgr`
/// registers it for one visit; everything it holds lives for that visit, and its routines end with it. Main thread
/// only.
class ExplorationMapMgr final : public QEL::SingletonActivableSubModule<ExplorationMapMgr>,
                                public QEL::IFrameUpdateEvent
{
public:
    ExplorationMapMgr();
    ~ExplorationMapMgr() override;

    void SetActive(bool active) override;
    void Update(float dt) override;

    // ---- The visit

    /// Places the boats, lines, cyclone and fog, and asks for the map. `roundNum` above 0 shows that many rings.
    void RequestExplorationMapInfo(int roundNum);
    void RequestExplorationTeamComeBack(int teamIndex) const;
    void RequestChangeExplorationAutoState(bool isOpenAuto) const;
    /// The team that would sail to the point, why none can, and the whole seconds of the trip: (-1, 0, 0) for a point
    /// that is not on the map.
    std::tuple<int, int, int64_t> ChooseSatisfyTeam(int64_t unitId) const;
    bool IsWorkerSick(int teamIndex) const;
    Vector3 GetExplorationTeamPos(int teamIndex) const;
    /// None, after an error in the log, for a team that is not sailing.
    ExplorationTeamMarchData* GetTeamMarchData(int teamIndex);
    /// None and no log.
    ExplorationTeamMarchData* FindTeamMarchData(int teamIndex);
    int CurrExplorationRoundNum() const { return m_CurExplorationRoundNum; }
    bool HasMapInfo() const { return m_HasMapInfo; }

    // ---- Boats and marches

    void SetTeamBoatPos(int teamIndex, Vector3 position, bool isShow);
    void SetTeamBoatQuaternion(int teamIndex, Quaternion rotation);
    void SetTeamBoatMoving(int teamIndex, bool isMoving);
    void FocusOnTeamBoat(int teamIndex, bool isFocus);
    void SetExplorationModelPos(int teamIndex);
    void UpdateOrAddTeamMarchData(const Ptr<cspb::ExplorationTroopInfo>& info, Vector3 start, Vector3 end,
                                  int64_t startTimeStamp, int64_t endTimeStamp, float fromRadius, float toRadius,
                                  bool isReturn);
    void ExploartionTeamMarchToTarget(const Ptr<cspb::ExplorationTroopInfo>& info, int64_t exploreUnitId);
    void RecycleMarchData(int teamIndex);
    bool ReadyMarch(int teamIndex);
    void UpdateTeamMarch();
    void InitMarchLineDrawer();
    void InitTeamMarchState();
    void InitExploartionTeamModel();
    void ShowExploratioinTeam();
    const ExplorationTeamModel* TeamModel(int teamIndex) const;

    // ---- Team bubbles

    void SetExplorationTeamBubble(int teamIndex);
    static std::string GetTeamTxt(int teamState);
    bool IsTeamStationHangUpUnit(int teamIndex) const;

    // ---- Points

    void UpdateOrAddExplorationUnit(const Ptr<cspb::ExplorationUnit>& unit);
    void RemoveExplorationUnit(int64_t unitID);
    void RemoveAllUnits();
    /// Shows the point 0.3 s later when it is new, if it may be shown.
    void ShowExplorationUnit(int64_t unitID, bool isNewAdd);
    void AddFinishedUnitPosCfgId(int64_t unitId, bool isHangUpUnit);
    bool IsExplorationUnitShouldBeShow(int64_t unitID) const;
    bool IsUnknownUnit(const Ptr<cspb::ExplorationUnit>& unit, const Ptr<XCfg::ExplorationUnit>& row) const;
    bool IsUnitInfog(int unitPosCfgId) const;
    bool IsAnyTeamStationHangUpUnit(const Ptr<cspb::ExplorationUnit>& unit) const;
    bool IsExplorationUnitFinished(int id) const;
    Ptr<ExplorationMapUnit> GetExplorationMapUnitByUnitId(int64_t unitId) const;
    Ptr<ExplorationMapUnit> GetExplorationMapUnitByUnitCfgId(int unitCfgId) const;
    /// None while there is no visit.
    const OrderedMap<int64_t, Ptr<ExplorationMapUnit>>* GetExplorationMapUnits() const;

    // ---- Fog and camera

    void SetCameraAnimation(int level, std::function<void(int)> onFinishOpenFog);
    static void SetFogProgress(int level, float progress);
    static void EnableFog();
    static void DisableFog();
    void PlayOpenFogEffect(int level) { m_ShowOpenFogLevel = level; }
    void UpdateOpenFogState(float dt);
    static void SetCameraHeight(float height);
    void CameraFocusOnExplorationTeam(int teamIndex);
    void CameraFollowTeam(int teamIndex);
    void FreeCameraFollow();
    int ShowOpenFogLevel() const { return m_ShowOpenFogLevel; }

    // ---- The tutorial's cyclone

    void ShowFTECyclone(int stage);
    void HideFTECyclone();
    void ShowHudStormCyclone(int stormCfgId);
    void HideHudStormCyclone();

    // ---- Notifications, public for the tests that feed them

    void OnExplorationUnitDelNtf(const cspb::ExplorationRemoveUnitNtf& ntf);
    void OnExplorationUnitNtf(const cspb::ExplorationUnitNtf& ntf);

private:
    void OnExplorationTeamStateChange(const TEventExplorationTeamStateChange& event);
    void OnMapInfo(const cspb::AllExplorationNtf& ntf, int roundNum);
    void UpdateHideBoatFocus();
    void OpenTeamBubble(int teamIndex, const std::string& text, Vector3 position);
    void ReleaseVisit();
    engine::Task<> ShowUnitLater(int64_t unitID, bool isNewAdd, engine::CancellationToken visit);
    engine::Task<> OpenFog(int level, engine::CancellationToken visit);
    engine::Task<> LoadBoat(int teamIndex, engine::CancellationToken visit);
    static bool IsPressedThisFrame();
    /// The position config's radius of a point, 0 when it has none.
    static float RadiusOfPosition(int posCfgId);

    std::vector<int> m_finishMarchTeamIndex;
    std::unique_ptr<FTECycloneCtrl> m_FteCycloneCtrl;
    OrderedMap<int, std::unique_ptr<ExplorationTeamMarchData>> m_MarchData;
    OrderedMap<int, Ptr<ExplorationMarchLineData>> m_MarchLineData;
    OrderedMap<int, int64_t> m_teamBubbleCtrls;
    Ref<Node> m_TeamBoatRoot;
    bool m_IsCameraFollowing = false;
    OrderedMap<int, std::unique_ptr<ExplorationTeamModel>> m_teamModleTrans;
    int m_CurExplorationRoundNum = 0;
    OrderedMap<int64_t, Ptr<ExplorationMapUnit>> m_ExplorationUnitInfos;
    std::vector<int> m_finishedUnitList;
    std::vector<Ptr<ExplorationMapUnit>> m_ExplorationUnitPool;
    float m_ElapsedTime = 0;
    int m_ShowOpenFogLevel = 0;
    std::function<void(int)> m_OnFinishedOpenFog;
    int m_UseGmRoundNum = 0;
    /// The map information of this visit has arrived: from then on the teams' states move their boats.
    bool m_HasMapInfo = false;
    /// Cancelled when the visit ends, which ends every routine that it started.
    engine::CancellationSource m_Visit;
};

} // namespace Q7::ScriptGame::Exploration
