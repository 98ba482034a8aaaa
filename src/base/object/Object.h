#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace base {

namespace detail {

/// What the observers of an object share. It outlives the object.
struct Anchor
{
    std::atomic<std::uint32_t> Users{1};
    std::atomic<bool> Alive{true};

    void Retain() noexcept { Users.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept;
};

class Freeing;

} // namespace detail

/// The base of everything with identity. Make one with `New<T>()`, own it with `Ptr`, observe it with `Ref`.
///
/// An object is freed by `FreeReleasedObjects`, which the frame loop calls at the end of each frame. So `this` stays
/// valid until the running call returns, even when that call lets go of the last owner. Any thread may own, observe
/// and let go. An object on the stack or in a static can be observed, and is never freed by its owners.
class Object
{
public:
    Object() noexcept { CountLiving(1); }
    /// A copy is a new object: it has neither the owners nor the observers of the original.
    Object(const Object&) noexcept { CountLiving(1); }
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object();

    bool IsDestroyed() const noexcept { return m_Destroyed.load(std::memory_order_relaxed); }

    /// The flag that the object's refs test, which turns false when it goes; null while no ref was ever taken to it.
    /// Its address stands for the object as its refs know it, without holding anything.
    const std::atomic<bool>* AliveFlag() const noexcept
    {
        const detail::Anchor* anchor = m_Anchor.load(std::memory_order_acquire);
        return anchor ? &anchor->Alive : nullptr;
    }

protected:
    /// For an object whose maker keeps it in the count of living objects, together with others made alike, and takes
    /// it out of the count when it goes: making and destroying it count nothing.
    struct CountedByMaker
    {};
    explicit Object(CountedByMaker /*tag*/) noexcept : m_CountedByMaker(true) {}

    /// For the maker of such objects: `change` of them came or went on this thread.
    static void CountLivingByMaker(std::int64_t change) noexcept { CountLiving(change); }

    /// Ends the object's life for its observers: every `Ref` to it tests false, and its callbacks are skipped.
    void MarkDestroyed() noexcept;

private:
    template <class T>
    friend class Ptr;
    template <class T>
    friend class Ref;
    friend class detail::Freeing;
    friend std::size_t FreeReleasedObjects();

    void Retain() const noexcept { m_Owners.fetch_add(1, std::memory_order_relaxed); }
    void Release() const noexcept;
    detail::Anchor* RetainAnchor() const;
    static void CountLiving(std::int64_t change) noexcept;

    // Starts at one, which `New` hands to the first `Ptr`, so that a constructor may take a `Ptr` to `this`.
    mutable std::atomic<std::uint32_t> m_Owners{1};
    std::atomic<bool> m_Destroyed{false};
    const bool m_CountedByMaker = false;
    mutable std::atomic<detail::Anchor*> m_Anchor{nullptr};
    mutable const Object* m_NextReleased = nullptr;
};

namespace detail {

/// What this thread does while it runs `FreeReleasedObjects`.
class Freeing
{
public:
    /// Whether the object may be freed at once by the owner that lets go of it, since the released objects would
    /// free it a moment later anyway: this thread is freeing them, that owner is its only one, and nothing observes
    /// it, so that nobody else can reach it.
    static bool MayFreeAtOnce(const Object& object) noexcept
    {
        return t_Link != nullptr && object.m_Owners.load(std::memory_order_acquire) == 1 &&
               object.m_Anchor.load(std::memory_order_acquire) == nullptr;
    }

    /// The same for an object met where this thread is known to be freeing them: that owner is its only one, and
    /// nothing observes it.
    static bool MayFreeAtOnceWhileFreeing(const Object& object) noexcept
    {
        return object.m_Owners.load(std::memory_order_acquire) == 1 &&
               object.m_Anchor.load(std::memory_order_acquire) == nullptr;
    }

    /// Counts objects that were freed so, for what `FreeReleasedObjects` returns.
    static void CountFreedAtOnce(std::size_t count = 1) noexcept { t_FreedAtOnce += count; }

private:
    friend class base::Object;
    friend std::size_t base::FreeReleasedObjects();

    /// The link of the work list behind which the next released object joins; null while the thread does not free.
    static constinit thread_local const Object** t_Link;
    static constinit thread_local std::size_t t_FreedAtOnce;
};

} // namespace detail

/// How many objects exist now, on every thread, those on the stack and in statics included. A count that keeps
/// growing over the same work shows a leak.
std::int64_t LiveObjectCount();

/// Frees the objects whose last owner has let go, and those that only they owned. Returns how many.
/// Call it on the main thread, where no method of such an object can be running.
std::size_t FreeReleasedObjects();

} // namespace base
