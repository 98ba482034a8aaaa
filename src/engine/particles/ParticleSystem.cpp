/*
 * Simulates particles in scaled time: each Update ages and moves the living, drops the expired,
 * then adds the births that fall within the frame. The cycle clock m_Time and the debt
 * m_BirthsOwed carry emission from frame to frame, and Play resets both. Newborns come after the
 * ageing, so they are first seen at age 0.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/loop/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <utility>

namespace engine {

void ParticleSystem::Play()
{
    if (!std::exchange(m_Emitting, true)) {
        m_Time = 0;
        m_BirthsOwed = 0;
    }
}

float ParticleSystem::SizeOf(const Particle& particle) const
{
    return particle.Size * (SizeOverLife.keys.empty() ? 1.0f : SizeOverLife.Evaluate(particle.Age / particle.Life));
}

void ParticleSystem::OnEnable()
{
    if (PlayOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable()
{
    Stop();
    Clear();
}

void ParticleSystem::Update()
{
    Age(Time::DeltaTime());
    const int births = m_Emitting ? BirthsWithin(Time::DeltaTime()) : 0;
    // Births over the limit are lost, not postponed, since BirthsWithin has already taken them off
    // the debt.
    for (int i = 0; i < births && ParticleCount() < MaxParticles; ++i) {
        m_Particles.push_back(NewParticle());
    }
}

void ParticleSystem::Age(float deltaTime)
{
    for (Particle& particle : m_Particles) {
        particle.Age += deltaTime;
        particle.Velocity.y -= Gravity * deltaTime;
        particle.Position += particle.Velocity * deltaTime;
    }
    std::erase_if(m_Particles, [](const Particle& particle) { return particle.Age >= particle.Life; });
}

int ParticleSystem::BirthsWithin(float deltaTime)
{
    const double from = m_Time;
    m_Time = Loop ? from + deltaTime : std::min<double>(from + deltaTime, Duration);
    // Ends emission after a single cycle, yet the births of this last stretch are still counted
    // below.
    m_Emitting = Loop || m_Time < Duration;

    m_BirthsOwed += Rate * (m_Time - from);
    for (const ParticleBurst& burst : Bursts) {
        // Counts the repeats of a burst strictly before a time. With Duration 1 and a burst at 0,
        // a frame from 0 to 0.02 gives 1 - 0, so it fires at once; one exactly on the frame's end
        // waits for the next.
        const auto burstsBefore = [&](double time) { return std::ceil((time - burst.Time) / Duration); };
        m_BirthsOwed += burst.Count * (burstsBefore(m_Time) - burstsBefore(from));
    }
    const int births = ToInt(m_BirthsOwed);
    // The remainder stays owed: Rate 10 owes 0.2 per 0.02 second frame, which averages one birth
    // in five frames.
    m_BirthsOwed -= births;
    return births;
}

Particle ParticleSystem::NewParticle()
{
    const auto draw = [this](Vector2 range) { return m_Random.Range(range.x, range.y); };
    Particle particle;
    for (int axis = 0; axis < 3; ++axis) {
        particle.Position[axis] = Box[axis] * (m_Random.Value() - 0.5f);
    }
    particle.Velocity = DrawDirection();
    particle.Velocity *= draw(Speed);
    particle.Size = draw(Size);
    particle.Life = draw(Life);
    if (WorldSpace) {
        // Converted once, at birth. The size needs the node's scale here because the renderer's
        // matrix is the identity in world space.
        particle.Position = GetNode()->TransformPoint(particle.Position);
        particle.Velocity = GetNode()->TransformVector(particle.Velocity);
        particle.Size *= std::abs(GetNode()->LossyScale().x);
    }
    return particle;
}

Vector3 ParticleSystem::DrawDirection()
{
    // An even draw of the height spreads the directions evenly over the cap of the sphere.
    const float along = m_Random.Range(std::cos(Spread * kDegToRad), 1.0f);
    const float around = m_Random.Range(0.0f, 2 * kPi);
    // Completes a unit vector; the maximum keeps rounding from putting a negative number under the
    // root.
    const float aside = std::sqrt(std::max(1 - along * along, 0.0f));
    return Quaternion::FromToRotation(Vector3::Up, Direction) *
           Vector3(aside * std::cos(around), along, aside * std::sin(around));
}

} // namespace engine
