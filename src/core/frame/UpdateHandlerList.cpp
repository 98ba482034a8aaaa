/*
 * Keeps one handler per listener in two parallel vectors, found through a map from listener to
 * index. Additions go to the end and wait for `Resync` to raise the admitted count, so a new
 * handler is not reached by `Run` before that. Removed entries, and those a run finds expired, go
 * on a pending list, which the next `Resync` turns into holes. Indexes change only in `Pack`,
 * which `Resync` calls, so adding or removing leaves a run's position valid.
 */
#include "core/frame/UpdateHandlerList.h"

#include "core/log/D.h"

namespace QEL {
namespace {

/// Holes are packed once there are this many, and they are a quarter of the list.
constexpr size_t kHolesToPack = 64;

/// Paused entries that a resync looks at to see whether their owners are gone.
constexpr size_t kPausedToSweep = 8;

} // namespace

std::optional<size_t> UpdateHandlerList::AdmitReplacing(const ListenerKey& listener, bool isListenerMissing,
                                                        bool isHandlerMissing)
{
    if (isListenerMissing) {
        D::I().Warning("Fail to add an action to queue. Listener is null");
        return std::nullopt;
    }
    if (isHandlerMissing) {
        D::I().Warning("Fail to add an action to queue. Action is null");
        return std::nullopt;
    }
    const size_t index = Admit(listener);
    const Call& call = m_Calls[index];
    // A fresh entry has neither method nor handler and passes the second test. For an entry still
    // in use the answer is none, yet `Admit` has already cleared its marks: removing and adding a
    // listener before the next resync revives the old handler.
    if (call.Direct ? call.Owner.IsExpired() : !m_Entries[index].Handler) {
        return index;
    }
    return std::nullopt;
}

void UpdateHandlerList::Add(const ListenerKey& listener, Action<float> handler)
{
    if (const std::optional<size_t> index = AdmitReplacing(listener, listener.IsNone(), !handler)) {
        m_Calls[*index].Direct = nullptr;
        m_Entries[*index].Handler = std::move(handler);
    }
}

void UpdateHandlerList::Add(const ListenerKey& listener, Method method)
{
    AddDirect(listener, method, true);
}

void UpdateHandlerList::Add(const ListenerKey& listener, MethodWithoutTime method)
{
    // Called back through its own type: a member pointer cast to another one and back is the one it was.
    AddDirect(listener, reinterpret_cast<Method>(method), false);
}

void UpdateHandlerList::AddDirect(const ListenerKey& listener, Method method, bool takesTime)
{
    // A listener known by a name has no object to call the method on, so it counts as missing.
    if (const std::optional<size_t> index =
            AdmitReplacing(listener, listener.IsNone() || !listener.Name().empty(), method == nullptr)) {
        Call& call = m_Calls[*index];
        call.Direct = method;
        call.TakesTime = takesTime;
        m_Entries[*index].Handler = nullptr;
    }
}

size_t UpdateHandlerList::Admit(const ListenerKey& listener)
{
    // The size is the index that the new entry will get, so both vectors must grow together right
    // after it is taken.
    const auto [position, isNew] = m_Positions.try_emplace(listener, m_Entries.size());
    if (isNew) {
        m_Calls.push_back({.Owner = listener.Owner()});
        m_Entries.push_back({.Listener = listener});
    }
    Call& call = m_Calls[position->second];
    call.IsRemoved = false;
    call.IsPaused = false;
    return position->second;
}

bool UpdateHandlerList::IsLive(size_t index) const
{
    const Call& call = m_Calls[index];
    return !call.IsRemoved && !call.Owner.IsExpired() && (call.Direct || m_Entries[index].Handler);
}

void UpdateHandlerList::Remove(const ListenerKey& listener)
{
    if (listener.IsNone()) {
        D::I().Warning("Fail to remove an action from queue. Listener is null");
    } else if (const auto position = m_Positions.find(listener); position != m_Positions.end()) {
        m_Calls[position->second].IsRemoved = true;
        m_Calls[position->second].IsPaused = false;
        Forget(position->second);
    }
}

void UpdateHandlerList::SetPaused(const ListenerKey& listener, bool paused)
{
    if (const auto position = m_Positions.find(listener); position != m_Positions.end()) {
        Call& call = m_Calls[position->second];
        // Keeps an entry from being removed and paused at once; adding the listener again clears
        // both marks.
        call.IsPaused = paused && !call.IsRemoved;
    }
}

void UpdateHandlerList::SweepPaused()
{
    // Looks at eight entries at most, going on where the last resync stopped: 800 entries take 100
    // resyncs. After a packing the position may lie past the end, hence the wrap.
    for (size_t looked = 0; looked < kPausedToSweep && looked < m_Calls.size(); ++looked) {
        if (m_SweepAt >= m_Calls.size()) {
            m_SweepAt = 0;
        }
        Call& call = m_Calls[m_SweepAt];
        if (call.IsPaused && call.Owner.IsExpired()) {
            call.IsPaused = false;
            Forget(m_SweepAt);
        }
        ++m_SweepAt;
    }
}

void UpdateHandlerList::Forget(size_t index)
{
    Entry& entry = m_Entries[index];
    // The flag keeps an index from being queued twice, which would count its hole twice in
    // `Resync`.
    if (!entry.IsPending) {
        entry.IsPending = true;
        m_Pending.push_back(index);
    }
}

void UpdateHandlerList::Resync()
{
    for (const size_t index : m_Pending) {
        Entry& entry = m_Entries[index];
        entry.IsPending = false;
        // Added again since, it stays where it was.
        if (IsLive(index)) {
            continue;
        }
        m_Positions.erase(entry.Listener);
        entry = Entry{};
        // The slot stays, so later entries keep their indexes and their order; the removed mark
        // makes runs skip it.
        m_Calls[index] = Call{.IsRemoved = true, .IsHole = true};
        ++m_Holes;
    }
    m_Pending.clear();
    SweepPaused();
    // 64 holes pack a list of 256 entries but not one of 257, so a large list is not moved for a
    // few holes.
    if (m_Holes >= kHolesToPack && m_Holes * 4 >= m_Entries.size()) {
        Pack();
    }
    m_Admitted = m_Entries.size();
}

void UpdateHandlerList::Pack()
{
    size_t kept = 0;
    for (size_t index = 0; index < m_Entries.size(); ++index) {
        if (m_Calls[index].IsHole) {
            continue;
        }
        if (index != kept) {
            // The map is corrected first, because the move below may empty the listener key that
            // it is looked up by.
            m_Positions[m_Entries[index].Listener] = kept;
            m_Calls[kept] = std::move(m_Calls[index]);
            m_Entries[kept] = std::move(m_Entries[index]);
        }
        ++kept;
    }
    m_Calls.resize(kept);
    m_Entries.resize(kept);
    m_Holes = 0;
}

void UpdateHandlerList::Run(float dt)
{
    for (size_t i = 0; i < m_Admitted; ++i) {
        try {
            const Call& call = m_Calls[i];
            if (call.IsPaused) {
                continue;
            }
            if (call.IsRemoved || call.Owner.IsExpired()) {
                // A hole has been taken out already; forgetting it again would raise `m_Holes` a
                // second time.
                if (!call.IsHole) {
                    Forget(i);
                }
            } else if (call.Direct) {
                // Read before the call, which may add to the list and so move it. The method is the listener's own,
                // which the list was given as a non-const object.
                auto* const target = const_cast<Object*>(call.Owner.Get());
                const Method method = call.Direct;
                if (call.TakesTime) {
                    (target->*method)(dt);
                } else {
                    (target->*reinterpret_cast<MethodWithoutTime>(method))();
                }
            } else if (const Action<float>& handler = m_Entries[i].Handler) {
                handler(dt);
            } else {
                Forget(i);
            }
        } catch (...) {
            D::Exception();
        }
    }
}

} // namespace QEL
