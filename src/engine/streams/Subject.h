#pragma once

#include "base/object/CallbackList.h"
#include "engine/streams/Observable.h"

#include <memory>

namespace engine {

/// The publishing end of a stream. It is an `Observable` too: return it as one to let others listen only.
/// Items reach the subscribers inside `OnNext`, in the order of subscription. Main thread only.
template <class... Args>
class Subject : public Observable<Args...>
{
public:
    Subject() : Subject(std::make_shared<Observers>()) {}

    void OnNext(Args... args) const
    {
        // A subscriber may dispose of the subject.
        if (const std::shared_ptr<Observers> observers = m_Observers) {
            observers->Invoke(args...);
        }
    }

    /// Releases the subscribers. Later items and subscriptions are ignored.
    void Dispose()
    {
        if (const std::shared_ptr<Observers> observers = std::move(m_Observers)) {
            observers->Clear();
        }
    }

private:
    using Observers = CallbackList<Args...>;

    explicit Subject(std::shared_ptr<Observers> observers)
        : Observable<Args...>(std::bind_front(&Subject::Join, std::weak_ptr(observers))),
          m_Observers(std::move(observers))
    {}

    static Disposable Join(const std::weak_ptr<Observers>& list, Action<Args...> observer)
    {
        const std::shared_ptr<Observers> observers = list.lock();
        if (!observers) {
            return {};
        }
        return Disposable([list, id = observers->Add(std::move(observer))] {
            if (const std::shared_ptr<Observers> remaining = list.lock()) {
                remaining->Remove(id);
            }
        });
    }

    std::shared_ptr<Observers> m_Observers;
};

} // namespace engine
