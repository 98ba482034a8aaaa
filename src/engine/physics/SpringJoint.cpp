#include "engine/physics/SpringJoint.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/Node.h"

namespace engine {

void SpringJoint::OnEnable()
{
    EnabledList<SpringJoint>().push_back(this);
}

void SpringJoint::OnDisable()
{
    std::erase(EnabledList<SpringJoint>(), this);
}

void SpringJoint::Pull(float deltaTime)
{
    if (!m_Body) {
        m_Body = GetNode()->GetComponent<RigidBody>();
    }
    RigidBody* const body = m_Body.Get();
    if (!body || ConnectedBody.IsExpired()) {
        return;
    }
    RigidBody* other = ConnectedBody.Get();
    const Vector3 from = GetNode()->TransformPoint(Anchor);
    const Vector3 to = other ? other->GetNode()->TransformPoint(ConnectedAnchor) : ConnectedAnchor;
    const Vector3 direction = (to - from).Normalized();
    const Vector3 parting = (other ? other->GetPointVelocity(to) : Vector3::Zero) - body->GetPointVelocity(from);
    const float mobility = body->Mobility(from, direction) * MassScale +
                           (other ? other->Mobility(to, direction) * ConnectedMassScale : 0.0f);

    // Solved for the speed at the end of the step, which keeps a stiff spring on a light body from blowing up.
    const float damping = Damper + Spring * deltaTime;
    const float force = (Spring * Vector3::Distance(from, to) + damping * Vector3::Dot(parting, direction)) /
                        (1 + damping * mobility * deltaTime);
    const Vector3 impulse = direction * (force * deltaTime);
    body->ApplyImpulse(impulse * MassScale, from);
    if (other) {
        other->ApplyImpulse(-impulse * ConnectedMassScale, to);
    }
}

} // namespace engine
