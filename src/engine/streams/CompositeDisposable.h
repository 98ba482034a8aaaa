#pragma once

#include "engine/streams/Disposable.h"

#include <cstddef>
#include <vector>

namespace engine {

/// Subscriptions that end together. Main thread only.
class CompositeDisposable
{
public:
    void Add(Disposable disposable);
    std::size_t Count() const { return m_Items.size(); }

    /// Disposes of everything held, and stays usable.
    void Clear();
    /// Disposes of everything held, and of whatever is added later.
    void Dispose();

private:
    std::vector<Disposable> m_Items;
    bool m_Disposed = false;
};

} // namespace engine
