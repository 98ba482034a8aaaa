#pragma once

#include "base/object/Immortal.h"
#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "core/Fwd.h"

#include <atomic>

namespace QEL {

namespace detail {
/// Makes one class's instance under the lock that every first use shares, and notes how to let go of it for
/// `ForgetSingletons`.
void MakeSingleton(void (*make)(), void (*forget)());
} // namespace detail

/// Lets go of every singleton, so that each is made anew at its next use, as in a new process: for a test that follows
/// another, whose managers kept what that test left in them. The old ones count as destroyed at once, for their refs
/// and the callbacks that they own, and are freed once their last owner has let go. Main thread only, while none of
/// them runs.
void ForgetSingletons();

/// The base of a process-wide manager: `class CityMgr : public Singleton<CityMgr>`, reached as `CityMgr::I()`.
/// The instance is made on first use, by its public default constructor (or one that befriends this class), and lives
/// until the process ends, unless a test forgets it.
template <class T>
class Singleton : public Object
{
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& I()
    {
        if (T* const instance = Slot().Current.load(std::memory_order_acquire)) [[likely]] {
            return *instance;
        }
        detail::MakeSingleton(&Make, &Forget);
        return *Slot().Current.load(std::memory_order_acquire);
    }

protected:
    Singleton() = default;

private:
    struct State
    {
        std::atomic<T*> Current{nullptr};
        Ptr<T> Owner;
    };

    static State& Slot() { return base::Immortal<State>(); }

    // Under the lock of `MakeSingleton`.
    static void Make()
    {
        State& slot = Slot();
        if (!slot.Owner) {
            slot.Owner = base::Adopt(new T);
            slot.Current.store(slot.Owner.Get(), std::memory_order_release);
        }
    }

    static void Forget()
    {
        State& slot = Slot();
        slot.Current.store(nullptr, std::memory_order_release);
        if (const Ptr<T> old = std::move(slot.Owner)) {
            static_cast<Singleton&>(*old).MarkDestroyed();
        }
    }
};

} // namespace QEL
