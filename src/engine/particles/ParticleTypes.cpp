/*
 * Describes the particle components and their burst record to the reflection registry, under the
 * names by which their fields are known there, and attaches a check of the values that the
 * simulation divides by or relies on.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace engine {
namespace {

// Reports the first fault only, so a bad Duration hides a misplaced burst.
std::string FindFault(const ParticleSystem& system)
{
    // BirthsWithin divides by Duration, and size and colour divide by a particle's Life. Both ends
    // of the Life range must be positive for each draw to be.
    if (system.Duration <= 0 || system.Life.x <= 0 || system.Life.y <= 0) {
        return "Duration and Life must be positive";
    }
    // The end is excluded: with Duration 1, a burst at 1 would never fire in a single cycle, as
    // the clock stops at 1 and only bursts before it count.
    const auto inCycle = [&](const ParticleBurst& burst) { return burst.Time >= 0 && burst.Time < system.Duration; };
    return std::ranges::all_of(system.Bursts, inCycle) ? "" : "a burst lies outside the Duration";
}

} // namespace

void RegisterParticleTypes()
{
    Reflect<ParticleBurst>("ParticleBurst").Field("Count", &ParticleBurst::Count).Field("Time", &ParticleBurst::Time);
    Reflect<ParticleRenderer, Renderer>("ParticleRenderer")
        .Field("Additive", &ParticleRenderer::Additive)
        .Field("Stretch", &ParticleRenderer::Stretch);
    // The system only simulates, hence the required renderer beside it.
    Reflect<ParticleSystem, Component>("ParticleSystem")
        .Field("Rate", &ParticleSystem::Rate)
        .Field("Bursts", &ParticleSystem::Bursts)
        .Field("Duration", &ParticleSystem::Duration)
        .Field("Loop", &ParticleSystem::Loop)
        .Field("PlayOnAwake", &ParticleSystem::PlayOnAwake)
        .Field("MaxParticles", &ParticleSystem::MaxParticles)
        .Field("Box", &ParticleSystem::Box)
        .Field("Direction", &ParticleSystem::Direction)
        .Field("Spread", &ParticleSystem::Spread)
        .Field("WorldSpace", &ParticleSystem::WorldSpace)
        .Field("Gravity", &ParticleSystem::Gravity)
        .Field("Life", &ParticleSystem::Life)
        .Field("Speed", &ParticleSystem::Speed)
        .Field("Size", &ParticleSystem::Size)
        .Field("SizeOverLife", &ParticleSystem::SizeOverLife)
        .Field("ColorOverLife", &ParticleSystem::ColorOverLife)
        .Requires<ParticleRenderer>()
        .Check(FindFault);
}

} // namespace engine
