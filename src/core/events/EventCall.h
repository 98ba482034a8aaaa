#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace QEL {

/// A handler of the event bus, called with a pointer to the event. A method bound to its object fits inside, so that
/// a raise reaches it without a trip through the heap; a larger function is kept on the heap. Move-only.
class EventCall
{
public:
    /// Holds nothing, and must not be called.
    EventCall() = default;

    template <class Function>
        requires(!std::is_same_v<std::remove_cvref_t<Function>, EventCall>)
    explicit EventCall(Function function)
    {
        if constexpr (IsInline<Function>) {
            ::new (static_cast<void*>(m_Storage)) Function(std::move(function));
            m_Invoke = [](void* storage, void* event) -> bool { return (*static_cast<Function*>(storage))(event); };
            m_Manage = [](void* storage, void* into) noexcept {
                auto* self = static_cast<Function*>(storage);
                if (into) {
                    ::new (into) Function(std::move(*self));
                }
                self->~Function();
            };
        } else {
            ::new (static_cast<void*>(m_Storage)) Function*(new Function(std::move(function)));
            m_Invoke = [](void* storage, void* event) -> bool { return (**static_cast<Function**>(storage))(event); };
            m_Manage = [](void* storage, void* into) noexcept {
                auto** self = static_cast<Function**>(storage);
                if (into) {
                    ::new (into) Function*(*self);
                } else {
                    delete *self;
                }
            };
        }
    }

    EventCall(EventCall&& other) noexcept { TakeFrom(other); }

    EventCall& operator=(EventCall&& other) noexcept
    {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }

    EventCall(const EventCall&) = delete;
    EventCall& operator=(const EventCall&) = delete;

    ~EventCall() { Reset(); }

    bool operator()(void* event) const { return m_Invoke(static_cast<void*>(m_Storage), event); }

private:
    static constexpr std::size_t kSize = 4 * sizeof(void*);

    template <class Function>
    static constexpr bool IsInline = sizeof(Function) <= kSize && alignof(Function) <= alignof(std::max_align_t) &&
                                     std::is_nothrow_move_constructible_v<Function>;

    void TakeFrom(EventCall& other) noexcept
    {
        m_Invoke = other.m_Invoke;
        m_Manage = other.m_Manage;
        if (m_Manage) {
            m_Manage(static_cast<void*>(other.m_Storage), static_cast<void*>(m_Storage));
        }
        other.m_Invoke = nullptr;
        other.m_Manage = nullptr;
    }

    void Reset() noexcept
    {
        if (m_Manage) {
            m_Manage(static_cast<void*>(m_Storage), nullptr);
        }
        m_Invoke = nullptr;
        m_Manage = nullptr;
    }

    alignas(std::max_align_t) mutable std::byte m_Storage[kSize];
    bool (*m_Invoke)(void* storage, void* event) = nullptr;
    void (*m_Manage)(void* storage, void* into) noexcept = nullptr; // moves into `into`, or destroys when null
};

} // namespace QEL
