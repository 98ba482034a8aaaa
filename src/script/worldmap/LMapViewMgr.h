#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "core/module/SingletonModule.h"
#include "script/Fwd.h"

namespace Q7::ScriptCore {

/// Which part of the world map the server streams to the client: a little more than the view, asked for again only
/// when the view leaves its middle or outgrows it. Main thread only.
class LMapViewMgr final : public SingletonSubModule<LMapViewMgr>
{
public:
    static constexpr float ServerViewportScale = 1.2f;

    void Init() override {}
    void DeInit() override { ResetView(); }

    /// With the camera at rest: the ground point in the middle of the view, and the size of what is seen.
    void UpdateView(int lod, Vector3 viewCenter, Vector2 viewSize);
    /// Tells the server that the map is no longer watched.
    void CloseView();

    bool IsViewActive() const { return m_IsViewActive; }

    bool ViewDirty = false;

private:
    void ResetView();
    void FetchView();

    bool m_IsViewActive = false;
    Vector2 m_ViewCenter;
    Rect m_ViewArea;
    /// The margin inside which the view may move without a new request.
    Rect m_DiffViewArea;
    Vector2 m_ServerViewSize;
    int m_ViewLod = 0;
};

} // namespace Q7::ScriptCore
