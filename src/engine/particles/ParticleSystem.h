#pragma once

#include "base/math/Curve.h"
#include "base/math/Gradient.h"
#include "base/math/Vector3.h"
#include "base/random/RandomGenerator.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

struct Particle
{
    Vector3 Position;
    Vector3 Velocity;
    float Size = 1;
    float Age = 0;
    float Life = 1;
};

struct ParticleBurst
{
    int Count = 10;
    /// Within each cycle.
    float Time = 0;
};

/// A simple emitter in scaled time; the `ParticleRenderer` beside it draws the particles. A pair of numbers is a range
/// from which each particle draws. Main thread only.
class ParticleSystem : public Component
{
public:
    /// Of one cycle of emission.
    float Duration = 1;
    bool Loop = true;
    /// Plays each time it is enabled. Being disabled clears it.
    bool PlayOnAwake = true;
    /// Particles per second.
    float Rate = 10;
    std::vector<ParticleBurst> Bursts;
    int MaxParticles = 1000;

    /// The size of the box around the node in which particles are born.
    Vector3 Box;
    Vector3 Direction = Vector3::Up;
    /// The largest angle from the direction, in degrees: 180 is every way.
    float Spread = 0;
    /// Particles stay behind when the node moves.
    bool WorldSpace = false;
    /// A steady pull along the negative y axis of the particles' space.
    float Gravity = 0;

    Vector2 Life = Vector2::One;
    Vector2 Speed = Vector2::One;
    Vector2 Size = Vector2::One;
    /// These two run over each particle's life, from 0 to 1. The curve multiplies the size, unless it is empty.
    Curve SizeOverLife;
    Gradient ColorOverLife;

    /// Starts a new cycle, unless it is emitting already.
    void Play();
    /// Emits no more; the particles that exist live on.
    void Stop() { m_Emitting = false; }
    void Clear() { m_Particles.clear(); }
    /// While it emits or a particle lives.
    bool IsPlaying() const { return m_Emitting || !m_Particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }

    const std::vector<Particle>& Particles() const { return m_Particles; }
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const { return ColorOverLife.Evaluate(particle.Age / particle.Life); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Update() override;
    void Age(float deltaTime);
    int BirthsWithin(float deltaTime);
    Particle NewParticle();
    Vector3 DrawDirection();

    std::vector<Particle> m_Particles;
    /// Its own, so that effects never shift the game's random sequence.
    RandomGenerator m_Random{static_cast<std::uint64_t>(InstanceId())};
    double m_Time = 0;
    double m_BirthsOwed = 0;
    bool m_Emitting = false;
};

} // namespace engine
