#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

/// Moves its node by forces, in fixed steps and without contacts. It turns like a solid box the size of the node's
/// collider. Vectors and points are in world space unless said otherwise. Main thread only.
class RigidBody : public Component
{
public:
    float Mass = 1;
    /// The share of its velocity that it loses per second.
    float Drag = 0;
    float AngularDrag = 0.05f;
    bool UseGravity = true;
    /// Nothing moves it, but joints still pull others towards it.
    bool IsKinematic = false;
    /// In the node's space, unscaled.
    Vector3 CenterOfMass;
    Vector3 Velocity;
    /// In radians per second.
    Vector3 AngularVelocity;

    Vector3 WorldCenterOfMass() const;
    Vector3 GetPointVelocity(Vector3 point) const;

    /// Forces add up and act during the next fixed step.
    void AddForce(Vector3 force) { m_Force += force; }
    void AddForceAtPosition(Vector3 force, Vector3 point);

    /// A body that has stood still for a second sleeps: it is not moved, and a spring between two sleeping bodies
    /// rests, until a force, a velocity that is set, a pull strong enough to stir it or a move of its node wakes it.
    bool IsSleeping() const { return m_StillSteps >= kStepsToSleep; }
    void WakeUp() { m_StillSteps = 0; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    friend class Physics;
    friend class SpringJoint;

    static constexpr int kStepsToSleep = 50;

    bool IsFixed() const;
    void MeasureInertia();
    /// The centre of mass in the world and the rotation, taken at the start of a step for its pulls, which move no
    /// node, or as they stand outside a step.
    Vector3 Center() const { return m_HasStepPose ? m_StepCenter : WorldCenterOfMass(); }
    Quaternion Turn() const;
    Quaternion Unturn() const;
    Vector3 TurnFrom(Vector3 angularImpulse) const;
    /// The change of a point's speed along a direction that a unit impulse there makes.
    float Mobility(Vector3 point, Vector3 direction) const;
    void ApplyImpulse(Vector3 impulse, Vector3 point);
    void Accelerate(float deltaTime);
    void Move(float deltaTime);

    Vector3 m_Force;
    Vector3 m_Torque;
    /// Inertia about the node's axes, for a mass of 1.
    Vector3 m_UnitInertia = Vector3::One;
    Vector3 m_StepCenter;
    Quaternion m_StepRotation;
    Quaternion m_StepInverse;
    bool m_HasStepPose = false;
    /// The fixed steps for which it has been still, up to the one in which it fell asleep.
    int m_StillSteps = 0;
    /// Its node's pose version as it fell asleep.
    std::uint32_t m_SleepPose = 0;
};

} // namespace engine
