/*
 * Turns the camera's resting places into view requests to the server, in fixed-point coordinates.
 * UpdateView decides whether the last requested area still serves the view; if not, it stores the
 * new areas and FetchView sends them. CloseView empties that state and tells the server to stop.
 */
#include "script/worldmap/LMapViewMgr.h"

#include "core/log/D.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/base.h"
#include "protocol/messages/wmap.h"
#include "script/worldmap/MapUtil.h"

namespace Q7::ScriptCore {
namespace {

Rect Around(Vector2 centre, Vector2 size)
{
    return {centre - size / 2, size};
}

} // namespace

void LMapViewMgr::UpdateView(int lod, Vector3 viewCenter, Vector2 viewSize)
{
    m_IsViewActive = true;
    const Vector2 centre{viewCenter.x, viewCenter.z};
    // After a reset the server width is 0, so no view is narrower and the next update sends a
    // request.
    if (m_DiffViewArea.Contains(centre) && viewSize.x < m_ServerViewSize.x) {
        return;
    }
    m_ViewCenter = centre;
    m_ViewArea = Around(centre, viewSize);
    m_ServerViewSize = viewSize * ServerViewportScale;
    // A view 100 wide asks for 120 and leaves a rectangle 20 wide here, so the centre may move 10
    // to either side before a new request.
    m_DiffViewArea = Around(centre, m_ServerViewSize - viewSize);
    m_ViewLod = lod;
    FetchView();
    ViewDirty = false;
}

void LMapViewMgr::FetchView()
{
    const Ptr<cspb::WildMapViewReq> request = New<cspb::WildMapViewReq>();
    request->centerPos = New<cspb::Coord>();
    request->centerPos->X = MapUtil::F2I(m_ViewCenter.x);
    request->centerPos->Z = MapUtil::F2I(m_ViewCenter.y);
    request->xSpan = MapUtil::F2I(m_ServerViewSize.x);
    request->zSpan = MapUtil::F2I(m_ServerViewSize.y);
    request->lod = m_ViewLod;
    MessageMgr::Send(*request);
    D::G("Map").Log("Request Wild Map View: {0}, [w:{1}, h:{2}, lod:{3}]", m_ViewCenter, m_ServerViewSize.x,
                    m_ServerViewSize.y, m_ViewLod);
}

void LMapViewMgr::CloseView()
{
    ResetView();
    MessageMgr::Send(*New<cspb::WildMapViewQuitReq>());
    D::G("Map").Log("Clean view info.");
}

void LMapViewMgr::ResetView()
{
    m_ViewCenter = {};
    m_ViewArea = {};
    m_DiffViewArea = {};
    m_ServerViewSize = {};
    m_IsViewActive = false;
}

} // namespace Q7::ScriptCore
