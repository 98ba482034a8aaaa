#pragma once

#include <functional>
#include <memory>

namespace engine {

class CompositeDisposable;

/// Ends a subscription when told to. Letting go of it ends nothing; copies share one subscription. Main thread only.
class Disposable
{
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose);

    /// Harmless twice, and on an empty one.
    void Dispose() const;
    void AddTo(CompositeDisposable& composite) const;

    /// Whether there is still something to dispose of.
    explicit operator bool() const { return m_OnDispose && *m_OnDispose; }

private:
    std::shared_ptr<std::function<void()>> m_OnDispose;
};

} // namespace engine
