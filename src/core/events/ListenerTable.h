#pragma once

#include "base/object/Object.h"
#include "core/events/ListenerKey.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QEL {

/// The listeners of one event type and sender on the event bus, walked newest first. Main thread only.
///
/// What a raise reads of a listener lies side by side with the others in one array: the flag that tells whether it
/// still listens, the object to call and the method to call on it. A listener whose handler is not a plain method of
/// its object has the handler called through a method of its own, kept on the heap, so that a raise always makes the
/// same one call. The rest (the key, the stored handler) lies in a second array beside it.
///
/// A listener added during a walk is not visited by it, nor is one removed before its turn; a replaced handler keeps
/// its place. A removed or replaced handler stays alive until the outermost walk ends, so that it may remove itself.
class ListenerTable
{
public:
    /// A method of an `Object` that takes the event, in a form common to all event types; it goes back to its own
    /// type before it is called.
    using ErasedMethod = void (Object::*)();

    /// A handler kept by the table. It hears `FireEvent` through a method of its own type, and `FireEventRef`
    /// through `Change`.
    class Handler : public Object
    {
    public:
        /// Lets the handler change the event; whether it answers true. Nothing, for a handler of `FireEvent`.
        virtual bool Change([[maybe_unused]] void* event) { return false; }
    };

    /// What a walk reads of one listener.
    struct Entry
    {
        /// The flag of the listener's object, or one that stays true for a name; one that stays false once removed.
        const std::atomic<bool>* Alive;
        Object* Target;
        ErasedMethod Method;
    };

    /// Counts the walks under way, during which entries keep their positions.
    class Walk
    {
    public:
        explicit Walk(ListenerTable& table) : m_Table(table), m_Count(table.m_Entries.size()) { ++table.m_Walks; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        ~Walk()
        {
            if (--m_Table.m_Walks == 0 && m_Table.m_IsUnsettled) {
                m_Table.Settle();
            }
        }

        /// The entries that were there when the walk began; those added since lie beyond.
        std::size_t Count() const { return m_Count; }

    private:
        ListenerTable& m_Table;
        std::size_t m_Count;
    };

    ListenerTable() = default;
    ListenerTable(const ListenerTable&) = delete;
    ListenerTable& operator=(const ListenerTable&) = delete;
    ~ListenerTable();

    int Count() const { return static_cast<int>(m_Positions.size()); }

    /// Gives the listener a handler, replacing the one it had in its place: a method called on `target`, or, with
    /// `stored`, a method of that handler, which `target` must then be.
    void Set(const ListenerKey& listener, Object* target, ErasedMethod method, std::unique_ptr<Handler> stored = {});

    bool Remove(const ListenerKey& listener);
    /// Removes the listeners whose object is gone.
    void RemoveOrphans();
    void Clear();

    /// The entry at a position below the walk's count. Valid until the table changes.
    const Entry& At(std::size_t position) const { return m_Entries[position]; }
    /// The same, by the offset in bytes of the entry in the array.
    const Entry& AtOffset(std::size_t offset) const
    {
        return *reinterpret_cast<const Entry*>(reinterpret_cast<const std::byte*>(m_Entries.data()) + offset);
    }
    /// The handler kept for the entry at that position, if any.
    Handler* StoredAt(std::size_t position) const { return m_Records[position].Stored.get(); }
    /// Whether an entry that no longer listens was left by a listener whose object is gone, rather than removed.
    static bool IsOrphan(const Entry& entry) { return entry.Alive != &kRemoved; }

private:
    using Positions = std::unordered_map<ListenerKey, std::size_t>;

    /// What a walk does not read of a listener, at the same position as its entry.
    struct Record
    {
        Positions::value_type* Node = nullptr; // null once removed; the map's nodes never move
        std::unique_ptr<Handler> Stored;
    };

    static const std::atomic<bool> kRemoved;
    static const std::atomic<bool> kNamed;

    void Retire(std::unique_ptr<Handler> handler);
    void RemoveAt(std::size_t position);
    /// Frees what the walks kept alive, and closes the gaps once half of the positions are empty, which keeps
    /// removal constant on average.
    void Settle();

    std::vector<Entry> m_Entries; // oldest first; a removed listener leaves an entry that no longer listens
    std::vector<Record> m_Records;
    Positions m_Positions;
    std::vector<std::unique_ptr<Handler>> m_Retired;
    int m_Walks = 0;
    bool m_IsUnsettled = false;
};

} // namespace QEL
