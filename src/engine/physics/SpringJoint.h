#pragma once

#include "base/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class RigidBody;

/// Pulls a point of its node's rigid body and a point of another together. Main thread only.
class SpringJoint : public Component
{
public:
    /// None ties it to a point of the world. Once the other body is destroyed, the joint pulls no more.
    Ref<RigidBody> ConnectedBody;
    /// Each in the space of its body's node.
    Vector3 Anchor;
    Vector3 ConnectedAnchor;
    float Spring = 10;
    float Damper = 0.2f;
    /// These multiply the effect of the pull on each body, as if it were that much lighter.
    float MassScale = 1;
    float ConnectedMassScale = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;

    void Pull(float deltaTime);

    Ref<RigidBody> m_Body; // its node's, found at the first pull after it was none or gone
    /// The other body of the last pull, and whether there was one: a spring new to a pair pulls even when both sleep.
    const RigidBody* m_PulledTowards = nullptr;
    bool m_HasPulled = false;
};

} // namespace engine
