/*
 * Holds disposables and ends them in the order in which they were added.
 */
#include "engine/streams/CompositeDisposable.h"

#include <utility>

namespace engine {

void CompositeDisposable::Add(Disposable disposable)
{
    if (m_Disposed) {
        disposable.Dispose();
    } else {
        m_Items.push_back(std::move(disposable));
    }
}

void CompositeDisposable::Clear()
{
    // The list is emptied first, so an item that calls `Add` or `Clear` from its callback does not
    // disturb this loop.
    for (const Disposable& item : std::exchange(m_Items, {})) {
        item.Dispose();
    }
}

void CompositeDisposable::Dispose()
{
    // Set before `Clear`, so that whatever a callback adds meanwhile is disposed of at once.
    m_Disposed = true;
    Clear();
}

} // namespace engine
