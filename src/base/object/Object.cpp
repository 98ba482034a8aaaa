#include "base/object/Object.h"

#include "base/object/MemoryPoison.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace base {
namespace {

/// Set in the owner count while the object waits in the released list, so that it is never listed twice.
constexpr std::uint32_t kListed = 1u << 31;

std::atomic<const Object*> g_Released{nullptr};

/// Every use of a `Ref` reads its anchor. Taken from the heap one by one, at whatever moment an object is first
/// observed, the anchors of a scene lie scattered among its objects, a cache line each; kept side by side here, the
/// anchors of thousands of objects fit in a few pages. The memory is kept for later anchors. A free anchor is
/// poisoned, so that AddressSanitizer still reports a use after the end.
class AnchorPool
{
public:
    static AnchorPool& I()
    {
        // Never destroyed: anchors may be let go while the statics are being destroyed.
        static auto* const pool = new AnchorPool;
        return *pool;
    }

    detail::Anchor* New(bool alive)
    {
        Cell* cell = nullptr;
        {
            const std::lock_guard lock(m_Mutex);
            if (!m_Free) {
                Grow();
            }
            cell = m_Free;
            base::UnpoisonMemory(cell, sizeof *cell);
            m_Free = cell->Next;
        }
        return ::new (static_cast<void*>(cell->Storage)) detail::Anchor{.Alive = alive};
    }

    void Delete(detail::Anchor* anchor) noexcept
    {
        anchor->~Anchor();
        Cell* cell = reinterpret_cast<Cell*>(anchor);
        const std::lock_guard lock(m_Mutex);
        cell->Next = std::exchange(m_Free, cell);
        base::PoisonMemory(cell, sizeof *cell);
    }

private:
    /// A free cell holds the link to the next, a used one the anchor: eight anchors to a cache line.
    union Cell {
        Cell* Next;
        alignas(detail::Anchor) std::byte Storage[sizeof(detail::Anchor)];
    };
    static_assert(sizeof(Cell) == sizeof(void*));

    static constexpr std::size_t kCellsPerBlock = 4096;

    void Grow()
    {
        auto block = std::make_unique<Cell[]>(kCellsPerBlock);
        // Linked so that the block is handed out from its start.
        for (std::size_t i = kCellsPerBlock; i-- > 0;) {
            block[i].Next = std::exchange(m_Free, &block[i]);
            base::PoisonMemory(&block[i], sizeof block[i]);
        }
        m_Blocks.push_back(std::move(block));
    }

    std::mutex m_Mutex;
    Cell* m_Free = nullptr;
    std::vector<std::unique_ptr<Cell[]>> m_Blocks;
};

/// The count of living objects. Each thread keeps its own share, which only it writes, so that making an object
/// costs no atomic exchange; a thread that ends hands its share over to the common one.
class ObjectTally
{
public:
    static ObjectTally& I()
    {
        // Never destroyed: objects in statics end after it would.
        static auto* const tally = new ObjectTally;
        return *tally;
    }

    void Join(std::atomic<std::int64_t>* share)
    {
        const std::lock_guard lock(m_Mutex);
        m_Shares.push_back(share);
    }

    void Leave(std::atomic<std::int64_t>* share)
    {
        const std::lock_guard lock(m_Mutex);
        m_Left.fetch_add(share->load(std::memory_order_relaxed), std::memory_order_relaxed);
        std::erase(m_Shares, share);
    }

    /// For the objects that a thread makes or frees after it has left.
    void AddLeft(std::int64_t change) noexcept { m_Left.fetch_add(change, std::memory_order_relaxed); }

    std::int64_t Total()
    {
        const std::lock_guard lock(m_Mutex);
        std::int64_t total = m_Left.load(std::memory_order_relaxed);
        for (const std::atomic<std::int64_t>* share : m_Shares) {
            total += share->load(std::memory_order_relaxed);
        }
        return total;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::atomic<std::int64_t>*> m_Shares;
    std::atomic<std::int64_t> m_Left{0};
};

/// This thread's share, once it has joined and until it leaves. Trivially destroyed, so that it can be read at any
/// moment of the thread's end.
constinit thread_local std::atomic<std::int64_t>* t_Share = nullptr;
constinit thread_local bool t_HasLeft = false;

struct ThreadShare
{
    std::atomic<std::int64_t> Count{0};

    ThreadShare()
    {
        ObjectTally::I().Join(&Count);
        t_Share = &Count;
    }

    ~ThreadShare()
    {
        t_Share = nullptr;
        t_HasLeft = true;
        ObjectTally::I().Leave(&Count);
    }
};

[[gnu::noinline]] void CountWithoutShare(std::int64_t change) noexcept
{
    if (t_HasLeft) {
        ObjectTally::I().AddLeft(change);
        return;
    }
    thread_local ThreadShare share;
    share.Count.store(share.Count.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
}

} // namespace

constinit thread_local const Object** detail::Freeing::t_Link = nullptr;
constinit thread_local std::size_t detail::Freeing::t_FreedAtOnce = 0;

void detail::Anchor::Release() noexcept
{
    if (Users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        AnchorPool::I().Delete(this);
    }
}

void Object::CountLiving(std::int64_t change) noexcept
{
    if (std::atomic<std::int64_t>* share = t_Share) [[likely]] {
        // Only this thread writes its share, so no exchange is needed.
        share->store(share->load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
        return;
    }
    CountWithoutShare(change);
}

std::int64_t LiveObjectCount()
{
    return ObjectTally::I().Total();
}

Object::~Object()
{
    if (!m_CountedByMaker) {
        CountLiving(-1);
    }
    if (detail::Anchor* anchor = m_Anchor.load(std::memory_order_acquire)) {
        anchor->Alive = false;
        anchor->Release();
    }
}

void Object::MarkDestroyed() noexcept
{
    m_Destroyed = true;
    if (detail::Anchor* anchor = m_Anchor.load()) {
        anchor->Alive = false;
    }
}

void Object::Release() const noexcept
{
    // Nobody else can reach an unobserved object whose only owner is being freed. Atomic exchanges would be much of
    // the cost of freeing a tree of small objects, such as a message.
    if (detail::Freeing::MayFreeAtOnce(*this)) {
        m_Owners.store(kListed, std::memory_order_relaxed);
        m_NextReleased = std::exchange(*detail::Freeing::t_Link, this);
        detail::Freeing::t_Link = &m_NextReleased;
        return;
    }
    std::uint32_t owners = m_Owners.load(std::memory_order_relaxed);
    while (!m_Owners.compare_exchange_weak(owners, owners == 1 ? kListed : owners - 1, std::memory_order_acq_rel)) {
    }
    if (owners == 1) {
        m_NextReleased = g_Released.load(std::memory_order_relaxed);
        while (!g_Released.compare_exchange_weak(m_NextReleased, this, std::memory_order_release)) {
        }
    }
}

detail::Anchor* Object::RetainAnchor() const
{
    detail::Anchor* anchor = m_Anchor.load(std::memory_order_acquire);
    if (!anchor) {
        detail::Anchor* fresh = AnchorPool::I().New(!m_Destroyed);
        if (m_Anchor.compare_exchange_strong(anchor, fresh)) {
            anchor = fresh;
        } else {
            AnchorPool::I().Delete(fresh);
        }
    }
    anchor->Retain();
    return anchor;
}

std::size_t FreeReleasedObjects()
{
    std::size_t freed = 0;
    while (const Object* next = g_Released.exchange(nullptr, std::memory_order_acquire)) {
        while (const Object* object = next) {
            next = object->m_NextReleased;
            // An observer may have become an owner since the object was listed; then it only leaves the list.
            std::uint32_t owners = object->m_Owners.load(std::memory_order_acquire);
            while (owners != kListed && !object->m_Owners.compare_exchange_weak(owners, owners & ~kListed)) {
            }
            if (owners == kListed) {
                if (detail::Anchor* anchor = object->m_Anchor.load(std::memory_order_acquire)) {
                    anchor->Alive = false;
                }
                detail::Freeing::t_Link = &next;
                delete object;
                detail::Freeing::t_Link = nullptr;
                ++freed;
            }
        }
    }
    return freed + std::exchange(detail::Freeing::t_FreedAtOnce, 0);
}

} // namespace base
