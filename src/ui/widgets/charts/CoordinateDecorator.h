#pragma once

#include "base/math/Vector2.h"
#include "core/Fwd.h"
#include "engine/scene/Component.h"

namespace engine {
class Graphic;
}

namespace QEL::UI {

class QELCoordinate;

/// Keeps its node, a label or a marker, at a value of a chart, however the chart changes. Main thread only.
class CoordinateDecorator : public Component
{
public:
    static void RegisterType();

    Vector2 LogicPos() const { return m_LogicPos; }
    void SetLogicPos(Vector2 position);

    /// Follows these axes from now on. None changes nothing.
    void BindCoordinate(const Ref<QELCoordinate>& coordinate);
    void UnbindCoordinate();
    /// Is also placed whenever the graphic of its own node changes.
    void BindGraphic();
    void UnbindGraphic();

    virtual void Decorate();

    /// Whether it follows the axes on its parent.
    bool autoBind = true;

protected:
    void OnEnable() override { Bind(); }
    void Start() override { Bind(); }
    void OnDestroy() override;

private:
    void Bind();

    Vector2 m_LogicPos;
    Ref<QELCoordinate> m_BindCoordinate;
    Ref<Graphic> m_BindGraphic;
};

} // namespace QEL::UI
