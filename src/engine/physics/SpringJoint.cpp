#include "engine/physics/SpringJoint.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/Node.h"

#include <utility>

namespace engine {

void SpringJoint::OnEnable()
{
    m_HasPulled = false;
    EnabledList<SpringJoint>().push_back(this);
}

void SpringJoint::OnDisable()
{
    std::erase(EnabledList<SpringJoint>(), this);
    // What it held may have been balanced by its pull alone.
    if (m_HasPulled) {
        if (m_Body) {
            m_Body->WakeUp();
        }
        if (ConnectedBody) {
            ConnectedBody->WakeUp();
        }
    }
    m_HasPulled = false;
}

void SpringJoint::Pull(float deltaTime)
{
    if (!m_Body) {
        m_Body = GetNode()->GetComponent<RigidBody>();
    }
    RigidBody* const body = m_Body.Get();
    if (!body) {
        return;
    }
    if (ConnectedBody.IsExpired()) {
        // The body that it pulled towards has gone, and with it the pull that its own body may have leant on.
        if (std::exchange(m_HasPulled, false)) {
            body->WakeUp();
        }
        return;
    }
    RigidBody* other = ConnectedBody.Get();
    const bool samePair = m_HasPulled && m_PulledTowards == other;
    if (samePair && body->IsSleeping() && (!other || other->IsSleeping())) {
        return;
    }
    m_HasPulled = true;
    m_PulledTowards = other;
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
