#include "base/object/Object.h"

namespace base {
namespace {

/// Set in the owner count while the object waits in the released list, so that it is never listed twice.
constexpr std::uint32_t kListed = 1u << 31;

std::atomic<const Object*> g_Released{nullptr};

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
                delete object;
                ++freed;
            }
        }
    }
    return freed;
}

} // namespace base
