/*
 * Runs a callback at most once, however many copies of the handle exist.
 */
#include "engine/streams/Disposable.h"

#include "engine/streams/CompositeDisposable.h"

#include <utility>

namespace engine {

Disposable::Disposable(std::function<void()> onDispose)
    : m_OnDispose(std::make_shared<std::function<void()>>(std::move(onDispose)))
{}

void Disposable::Dispose() const
{
    if (*this) {
        // The shared function is emptied before it runs, so a nested call or another copy finds
        // nothing left to do.
        std::exchange(*m_OnDispose, nullptr)();
    }
}

void Disposable::AddTo(CompositeDisposable& composite) const
{
    composite.Add(*this);
}

} // namespace engine
