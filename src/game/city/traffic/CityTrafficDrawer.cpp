/*
 * Draws the paths of the city's movers as instanced marks, with a node at each path's end and a
 * symbol on the selected mover. Every frame it reads the movers from CityTrafficMgr, refreshes the
 * end points, moves the symbol and draws. The mark matrices are rebuilt only when the update
 * interval has passed; the frames between draw the stored ones again. Selected and other movers
 * have separate matrices, counts and materials.
 */
#include "game/city/traffic/CityTrafficDrawer.h"

#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "game/city/building/FloatPhysics.h"
#include "game/city/traffic/CityTrafficMgr.h"

namespace Q7::ScriptGame::City {

void CityTrafficDrawer::RegisterType()
{
    Reflect<CityTrafficDrawer, engine::Component>("CityTrafficDrawer")
        .Field("CityWorldPosY", &CityTrafficDrawer::CityWorldPosY)
        .Field("UpdateInterval", &CityTrafficDrawer::UpdateInterval)
        .Field("Scale", &CityTrafficDrawer::Scale)
        .Field("Rotation", &CityTrafficDrawer::Rotation)
        .Field("CurPathMat", &CityTrafficDrawer::CurPathMat)
        .Field("SelectedPathMat", &CityTrafficDrawer::SelectedPathMat)
        .Field("Mesh", &CityTrafficDrawer::Mesh)
        .Field("MaxPathCount", &CityTrafficDrawer::MaxPathCount)
        .Field("EndPointEffect", &CityTrafficDrawer::EndPointEffect)
        .Field("SelectSymbol", &CityTrafficDrawer::SelectSymbol);
}

void CityTrafficDrawer::Awake()
{
    // The buffers get their size here once, while UpdateMarks checks against MaxPathCount itself,
    // so the field must not grow after this.
    m_CurPathMatrices.assign(static_cast<std::size_t>(MaxPathCount), Matrix4x4::Identity);
    m_SelectedPathMatrices.assign(static_cast<std::size_t>(MaxPathCount), Matrix4x4::Identity);
    m_ActorContainer = std::make_unique<ListContainer<Ref<ITrafficActor>>>(
        [this](const Ref<ITrafficActor>& actor) { return OnEndPointCreate(actor); }, &OnEndPointUpdate);
    m_ActorContainer->OverrideSetActive = &SetEndPointActive;
}

void CityTrafficDrawer::Update()
{
    // Asked once per frame, because a positive answer also restarts the interval.
    const bool rebuild = NeedUpdateMetric();
    UpdateEndPoint(CityTrafficMgr::I().TrafficActors());
    UpdateMarks(rebuild);
    DrawPath();
}

void CityTrafficDrawer::OnDestroy()
{
    if (m_ActorContainer) {
        m_ActorContainer->Destroy();
    }
}

Ref<engine::Node> CityTrafficDrawer::EndPoint(int index) const
{
    return m_ActorContainer && index < m_ActorContainer->CurShowCount() ? m_ActorContainer->GetItem(index) : nullptr;
}

int CityTrafficDrawer::EndPointCount() const
{
    return m_ActorContainer ? m_ActorContainer->CurShowCount() : 0;
}

bool CityTrafficDrawer::NeedUpdateMetric()
{
    // An interval set for the current scene takes precedence over the component's own.
    const float* own = TrafficSceneUpdateInterval.Find(CurrentTrafficScene);
    const double interval = own ? *own : UpdateInterval;
    const double now = engine::Time::ScaledTime();
    // The next interval counts from this frame, not from the time it was due. With an interval of
    // 0.5 and a last update at 10.0, a frame at 10.52 rebuilds and the next rebuild comes after
    // 11.02.
    if (now - m_LastUpdatTime > interval) {
        m_LastUpdatTime = now;
        return true;
    }
    return false;
}

bool CityTrafficDrawer::CheckNeedShowEndPoint(const ITrafficActor& actor)
{
    const std::vector<Vector3>* points = actor.TrafficPoints();
    // The end point goes once the mover's index reaches the last point: with 5 points it shows at
    // index 3 but not at 4. The cast keeps the comparison signed, so a negative index still counts
    // as before the end.
    return points && !points->empty() && actor.ShowEndPoint() &&
           actor.CurTrafficIndex() < static_cast<int>(points->size()) - 1;
}

void CityTrafficDrawer::UpdateEndPoint(const std::vector<Ref<ITrafficActor>>& actors)
{
    m_TempActors.clear();
    for (const Ref<ITrafficActor>& actor : actors) {
        if (actor && CheckNeedShowEndPoint(*actor)) {
            m_TempActors.push_back(actor);
        }
    }
    m_ActorContainer->SetList(&m_TempActors);
}

// The symbol's position is updated on every call; marks, counts and the symbol's visibility change
// only on a rebuild.
void CityTrafficDrawer::UpdateMarks(bool rebuild)
{
    const Ref<ITrafficActor>& selected = CityTrafficMgr::I().SelectedActor;
    int selectedIndex = -1;
    int currentIndex = -1;
    bool any = false;
    // The list is copied: a mover's answers must not change the list while it is walked.
    const std::vector<Ref<ITrafficActor>> actors = CityTrafficMgr::I().TrafficActors();
    const FloatPhysics& boards = FloatPhysics::I();
    for (const Ref<ITrafficActor>& actor : actors) {
        if (!actor || !actor->IsShow() || actor->GetTrafficScene() != CurrentTrafficScene) {
            continue;
        }
        const bool isSelected = selected && actor == selected;
        if (isSelected && SelectSymbol) {
            SelectSymbol->SetPosition(actor->GetPos() + Vector3(0, CityWorldPosY, 0));
        }
        const std::vector<Vector3>* points = actor->TrafficPoints();
        if (!rebuild || !points || points->empty()) {
            continue;
        }
        // The symbol shows for a selected mover that has marks ahead: one that has arrived shows none.
        for (std::size_t i = static_cast<std::size_t>(std::max(actor->CurTrafficIndex(), 0)); i < points->size(); ++i) {
            const Vector3& point = (*points)[i];
            if (isSelected) {
                any = any || actor->IsActorActive();
            }
            // The board height at the mark's own x and z is added, so each mark follows the board
            // beneath it.
            const Vector3 position(point.x, point.y + CityWorldPosY + boards.GetBoardHeight(point.x, point.z), point.z);
            int& index = isSelected ? selectedIndex : currentIndex;
            // Both indices start at -1, so index + 1 is the number of marks stored. With a maximum
            // of 3 the slots 0 to 2 are filled and later marks are dropped, which favours movers
            // early in the list. Each buffer has its own limit.
            if (index + 1 < MaxPathCount) {
                ++index;
                (isSelected ? m_SelectedPathMatrices : m_CurPathMatrices)[static_cast<std::size_t>(index)] =
                    Matrix4x4::TRS(position, Rotation, Scale);
            }
        }
    }
    // Without a rebuild both indices are still -1, and storing the counts would set them to 0 and
    // wipe the marks until the next rebuild.
    if (rebuild) {
        if (SelectSymbol) {
            SelectSymbol->SetActive(any);
        }
        CurPathCount = currentIndex + 1;
        SelectedPathCount = selectedIndex + 1;
    }
}

void CityTrafficDrawer::DrawPath()
{
    if (!Mesh) {
        return;
    }
    const int layer = GetNode()->Layer();
    if (CurPathCount > 0) {
        // Only the filled front of the buffer is passed; the slots behind it hold identity or
        // matrices from earlier rebuilds.
        engine::Graphics::DrawMeshInstanced(
            Mesh, 0, CurPathMat, std::span(m_CurPathMatrices).first(static_cast<std::size_t>(CurPathCount)), layer);
    }
    if (SelectedPathCount > 0) {
        engine::Graphics::DrawMeshInstanced(
            Mesh, 0, SelectedPathMat,
            std::span(m_SelectedPathMatrices).first(static_cast<std::size_t>(SelectedPathCount)), layer);
    }
}

// Without an effect to copy, an empty node stands in, so the container still has an item to place
// and count.
Ref<engine::Node> CityTrafficDrawer::OnEndPointCreate(const Ref<ITrafficActor>& /*actor*/)
{
    return EndPointEffect ? engine::Instantiate(EndPointEffect, GetNode())
                          : engine::Node::Create("EndPoint", GetNode());
}

void CityTrafficDrawer::OnEndPointUpdate(const Ref<ITrafficActor>& actor, const Ref<engine::Node>& object,
                                         int /*index*/)
{
    const std::vector<Vector3>* points = actor->TrafficPoints();
    if (object && points && !points->empty()) {
        // The path's last point is used as it is, without the height offsets that the marks get.
        object->SetPosition(points->back());
    }
}

// Hides an end point by scaling it to zero, leaving the node's own active state alone. Showing it
// sets the scale to one, so a scale set elsewhere on this node is lost.
void CityTrafficDrawer::SetEndPointActive(const Ref<engine::Node>& object, bool active)
{
    if (object) {
        object->SetLocalScale(active ? Vector3::One : Vector3::Zero);
    }
}

} // namespace Q7::ScriptGame::City
