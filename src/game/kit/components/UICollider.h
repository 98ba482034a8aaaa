#pragma once

#include "base/math/Vector2.h"
#include "engine/ui/rect/UiComponent.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame {

/// Fits the 2D box collider of its node to the node's rectangle, plus a margin, half a second of real time after the
/// rectangle last changed, so that a series of layout changes costs one fit. Main thread only.
class UICollider final : public UiComponent
{
public:
    static void RegisterType();

    /// Fits now.
    void RefreshCollider();
    bool IsDirty() const { return m_DirtyTime >= 0; }

    Vector2 SizeExtent{15, 15};

protected:
    void OnEnable() override;
    void OnRectChanged() override;

private:
    void Update() override;
    void MarkDirty();

    double m_DirtyTime = -1;
};

} // namespace Q7::ScriptGame
