#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace base {

/// Names one entry of a `CallbackList`. The default value names none.
///
/// Ids are numbered across all lists of the process, so that an id never names an entry of another list: a removal
/// from the wrong list finds nothing instead of taking out another subscriber.
enum class CallbackId : std::uint64_t
{
};

namespace detail {

/// What a subscription knows of its list. It lives exactly as long as the list.
class ListLink
{
public:
    virtual void Remove(CallbackId id) = 0;

protected:
    ~ListLink() = default;
};

/// The link of a list whose `Remove(CallbackId)` does the work; a list that moves points its link at its new place.
template <class List>
class ListLinkTo final : public ListLink
{
public:
    explicit ListLinkTo(List* list) : Target(list) {}
    void Remove(CallbackId id) override { Target->Remove(id); }

    List* Target;
};

inline CallbackId NextCallbackId()
{
    static std::atomic<std::uint64_t> last{0};
    return CallbackId{last.fetch_add(1, std::memory_order_relaxed) + 1};
}

} // namespace detail

/// One entry of one list, which `Cancel` and the end of the subscription take out of that very list, whichever list
/// its owner has meanwhile (another map current, a layer built anew). An entry of a list that is gone went with it,
/// and cancelling it does nothing. Cancel it on the thread that the list belongs to.
///
///     m_Zoom = map->ZoomChangeEvent.Subscribe(this, &Ground::OnZoom);
///     m_Zoom.Cancel();
class Subscription
{
public:
    Subscription() noexcept = default;
    Subscription(std::weak_ptr<detail::ListLink> list, CallbackId id) noexcept : m_List(std::move(list)), m_Id(id) {}
    Subscription(Subscription&& other) noexcept
        : m_List(std::move(other.m_List)), m_Id(std::exchange(other.m_Id, CallbackId{}))
    {}
    /// Cancels what this held first.
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Cancel();
            m_List = std::move(other.m_List);
            m_Id = std::exchange(other.m_Id, CallbackId{});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Cancel(); }

    void Cancel() noexcept
    {
        const CallbackId id = std::exchange(m_Id, CallbackId{});
        if (const std::shared_ptr<detail::ListLink> list = std::exchange(m_List, {}).lock();
            list && id != CallbackId{}) {
            list->Remove(id);
        }
    }

    /// Neither cancelled nor empty, and its list still lives.
    bool IsActive() const noexcept { return m_Id != CallbackId{} && !m_List.expired(); }
    CallbackId Id() const noexcept { return m_Id; }

private:
    std::weak_ptr<detail::ListLink> m_List;
    CallbackId m_Id{};
};

} // namespace base
