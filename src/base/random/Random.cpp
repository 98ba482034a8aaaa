/*
 * Forwards every draw and every reseed to one generator shared by the whole process. The
 * generator, its mutex and the pinned flag sit together in one function-local static, and the
 * functions of Random reach them through WithSource, which holds the lock for the whole call.
 */
#include "base/random/Random.h"

#include "base/random/RandomGenerator.h"

#include <mutex>
#include <random>

namespace base {
namespace {

struct Source
{
    std::mutex Mutex;
    RandomGenerator Generator{std::random_device()()};
    bool Pinned = false;
};

Source& TheSource()
{
    static Source source;
    return source;
}

// `auto` returns the result by value, so nothing refers to the generator once the lock is gone.
// The mutex is not recursive: a callback must not call Random itself.
template <class Use>
auto WithSource(Use use)
{
    Source& source = TheSource();
    const std::lock_guard lock(source.Mutex);
    return use(source);
}

} // namespace

void Random::Seed(uint64_t seed)
{
    WithSource([seed](Source& source) {
        if (!source.Pinned) {
            source.Generator = RandomGenerator(seed);
        }
    });
}

void Random::Pin(std::optional<uint64_t> seed)
{
    WithSource([seed](Source& source) {
        // Without a seed this only clears the flag; the generator goes on from where it stands.
        source.Pinned = seed.has_value();
        if (seed) {
            source.Generator = RandomGenerator(*seed);
        }
    });
}

uint64_t Random::NextBits()
{
    return WithSource([](Source& source) { return source.Generator.NextBits(); });
}

int Random::Range(int min, int max)
{
    return WithSource([=](Source& source) { return source.Generator.Range(min, max); });
}

float Random::Range(float min, float max)
{
    return WithSource([=](Source& source) { return source.Generator.Range(min, max); });
}

float Random::Value()
{
    return WithSource([](Source& source) { return source.Generator.Value(); });
}

double Random::NextDouble()
{
    return WithSource([](Source& source) { return source.Generator.NextDouble(); });
}

} // namespace base
