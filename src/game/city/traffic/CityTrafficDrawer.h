#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"
#include "game/city/traffic/ITrafficActor.h"
#include "game/kit/helpers/ListContainer.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Mesh;
} // namespace engine

namespace Q7::ScriptGame::City {

/// Draws the paths ahead of the current scene's movers as instanced marks, rebuilt a few times a second and drawn every
/// frame, moves the select symbol to the selected mover, and puts an effect at the end of each path that wants one.
/// Lies on the root of the traffic display. Main thread only.
class CityTrafficDrawer final : public engine::Component
{
public:
    static void RegisterType();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    TrafficScene CurrentTrafficScene = TrafficScene::City;
    /// Seconds between rebuilds, by scene; other scenes take `UpdateInterval`.
    OrderedMap<TrafficScene, float> TrafficSceneUpdateInterval{{TrafficScene::StormGame, 0.02f}};
    float CityWorldPosY = 0.0015f;
    float UpdateInterval = 0.05f;
    Vector3 Scale = Vector3::One;
    Quaternion Rotation = Quaternion::Identity;
    Ptr<engine::Material> CurPathMat;
    Ptr<engine::Material> SelectedPathMat;
    Ptr<engine::Mesh> Mesh;
    int MaxPathCount = 500;
    Ref<engine::Node> EndPointEffect;
    Ref<engine::Node> SelectSymbol;
    int CurPathCount = 0;
    int SelectedPathCount = 0;

    const std::vector<Matrix4x4>& CurPathMatrices() const { return m_CurPathMatrices; }
    /// The shown end-point object of the i-th mover that wants one, else none.
    Ref<engine::Node> EndPoint(int index) const;
    int EndPointCount() const;

private:
    bool NeedUpdateMetric();
    void UpdateEndPoint(const std::vector<Ref<ITrafficActor>>& actors);
    static bool CheckNeedShowEndPoint(const ITrafficActor& actor);
    void UpdateMarks(bool rebuild);
    void DrawPath();
    Ref<engine::Node> OnEndPointCreate(const Ref<ITrafficActor>& actor);
    static void OnEndPointUpdate(const Ref<ITrafficActor>& actor, const Ref<engine::Node>& object, int index);
    static void SetEndPointActive(const Ref<engine::Node>& object, bool active);

    std::vector<Matrix4x4> m_CurPathMatrices;
    std::vector<Matrix4x4> m_SelectedPathMatrices;
    double m_LastUpdatTime = 0;
    std::vector<Ref<ITrafficActor>> m_TempActors;
    std::unique_ptr<ListContainer<Ref<ITrafficActor>>> m_ActorContainer;
};

} // namespace Q7::ScriptGame::City
