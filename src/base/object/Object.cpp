#include "base/object/Object.h"

#include <utility>

namespace base {
namespace {

/// Set in the owner count while the object waits in the released list, so that it is never listed twice.
constexpr std::uint32_t kListed = 1u << 31;

std::atomic<const Object*> g_Released{nullptr};

/// While this thread runs FreeReleasedObjects: the link of its work list behind which the next object joins.
thread_local const Object** t_FreeingLink = nullptr;

} // namespace

void detail::Anchor::Release() noexcept
{
    if (Users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

Object::~Object()
{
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
    if (t_FreeingLink && m_Owners.load(std::memory_order_acquire) == 1 && !m_Anchor.load(std::memory_order_acquire)) {
        m_Owners.store(kListed, std::memory_order_relaxed);
        m_NextReleased = std::exchange(*t_FreeingLink, this);
        t_FreeingLink = &m_NextReleased;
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
        auto* fresh = new detail::Anchor{.Alive = !m_Destroyed};
        if (m_Anchor.compare_exchange_strong(anchor, fresh)) {
            anchor = fresh;
        } else {
            delete fresh;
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
                t_FreeingLink = &next;
                delete object;
                t_FreeingLink = nullptr;
                ++freed;
            }
        }
    }
    return freed;
}

} // namespace base
