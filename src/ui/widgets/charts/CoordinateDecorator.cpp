/*
 * Keeps its node at the place where a coordinate system shows one logical point. Bind picks the
 * coordinate and subscribes Decorate to it and to the node's own graphic, so that a change of
 * either places the node again. The subscriptions last until they are replaced or OnDestroy
 * removes them.
 */
#include "ui/widgets/charts/CoordinateDecorator.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/widgets/charts/QELCoordinate.h"

namespace QEL::UI {

void CoordinateDecorator::RegisterType()
{
    Reflect<CoordinateDecorator, Component>("CoordinateDecorator")
        .Field("LogicPos", &CoordinateDecorator::m_LogicPos)
        .Field("AutoBind", &CoordinateDecorator::autoBind)
        .Field("BindCoordinate", &CoordinateDecorator::m_BindCoordinate);
}

void CoordinateDecorator::SetLogicPos(Vector2 position)
{
    m_LogicPos = position;
    Decorate();
}

void CoordinateDecorator::BindCoordinate(const Ref<QELCoordinate>& coordinate)
{
    // A null coordinate leaves the present binding as it is. Unbinding first keeps a repeated call
    // from subscribing twice.
    if (coordinate) {
        UnbindCoordinate();
        m_BindCoordinate = coordinate;
        coordinate->VerticesDirtied.Add(this, &CoordinateDecorator::Decorate);
    }
}

void CoordinateDecorator::UnbindCoordinate()
{
    if (const Ref<QELCoordinate> bound = std::exchange(m_BindCoordinate, nullptr)) {
        bound->VerticesDirtied.RemoveAll(this);
    }
}

void CoordinateDecorator::BindGraphic()
{
    UnbindGraphic();
    m_BindGraphic = GetNode()->GetComponent<Graphic>();
    if (m_BindGraphic) {
        m_BindGraphic->VerticesDirtied.Add(this, &CoordinateDecorator::Decorate);
    }
}

void CoordinateDecorator::UnbindGraphic()
{
    if (const Ref<Graphic> bound = std::exchange(m_BindGraphic, nullptr)) {
        bound->VerticesDirtied.RemoveAll(this);
    }
}

void CoordinateDecorator::Decorate()
{
    // Without a coordinate the node stays put, and m_LogicPos waits for the next call.
    if (m_BindCoordinate) {
        GetNode()->SetLocalPosition(Vector3(m_BindCoordinate->ConvertLogicPos2RealPos(m_LogicPos)));
    }
}

void CoordinateDecorator::OnDestroy()
{
    UnbindCoordinate();
    UnbindGraphic();
}

void CoordinateDecorator::Bind()
{
    BindGraphic();
    const Ref<Node> parent = GetNode()->Parent();
    // Only the direct parent is searched, and its coordinate goes before the one in the field.
    const Ref<QELCoordinate> above = autoBind && parent ? parent->GetComponent<QELCoordinate>() : nullptr;
    // This must be a copy: BindCoordinate takes a reference, and UnbindCoordinate empties the
    // field before the new value is stored.
    const Ref<QELCoordinate> coordinate = above ? above : m_BindCoordinate;
    BindCoordinate(coordinate);
    Decorate();
}

} // namespace QEL::UI
