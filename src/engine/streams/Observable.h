#pragma once

#include "base/object/Callback.h"
#include "engine/Fwd.h"
#include "engine/streams/Disposable.h"

#include <functional>
#include <utility>

namespace engine {

/// The listening end of a stream whose items are the arguments `Args`; `Observable<>` only signals. Main thread only.
///
///     view.OnSliderValueChange().Subscribe(this, &CookLogic::OnAmount).AddTo(m_Disposables);
template <class... Args>
class Observable
{
public:
    using Source = std::function<Disposable(Action<Args...>)>;

    /// A stream that never has an item.
    Observable() = default;
    explicit Observable(Source source) : m_Source(std::move(source)) {}

    Disposable Subscribe(Action<Args...> observer) const
    {
        return m_Source ? m_Source(std::move(observer)) : Disposable();
    }

    /// Subscribes a method of `owner`, or a function that runs as long as `owner` lives.
    template <class Owner, class Function>
    Disposable Subscribe(const Owner& owner, Function function) const
    {
        return Subscribe(Action<Args...>(owner, std::move(function)));
    }

private:
    Source m_Source;
};

} // namespace engine
