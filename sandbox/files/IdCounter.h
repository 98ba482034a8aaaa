#pragma once

#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace base {
class Json;
}

namespace sandbox {

/// An id that a file holds where no id of its kind can stand: no whole number, outside the kind's range, or one that
/// is kept for a fixed use. Its text names the file, the field and the value, and the sandbox does not start.
class BadIdError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The last id of one kind that the sandbox handed out, such as the characters'. Whoever loads a file tells it the
/// counter that the file keeps and every id of the kind that the file holds, and a new id lies above all of them:
/// a counter behind its records, as in a file mended by hand or put back from an older copy, would otherwise give a
/// newcomer the id of an earlier record, and with it what belongs to that one. Ids that stand for something fixed,
/// such as a bot, are reserved: none is handed out, and no record of a file may hold one. Any thread may call it.
class IdCounter
{
public:
    /// Ids of the kind that `kind` names in messages ("character"), above `last`, from 1 up to `most`.
    explicit IdCounter(std::string kind, int64_t last = 0, int64_t most = std::numeric_limits<int64_t>::max());

    /// Keeps the ids from `first` to `last` for the fixed use that `owner` names ("the battle's bot").
    void Reserve(int64_t first, int64_t last, std::string owner);

    /// Notes an id that a file holds, or a counter that it keeps; one at or below the last changes nothing.
    void Hold(int64_t id);
    /// Holds the id that a record of `file` holds in `field`, and gives it. Throws BadIdError unless it is a whole
    /// number of the kind's range that no fixed use keeps.
    int64_t HoldId(const base::Json& value, std::string_view file, std::string_view field);
    /// The same for an id that stands in a text after a prefix, as in "Q7P12".
    int64_t HoldId(const base::Json& value, std::string_view prefix, std::string_view file, std::string_view field);
    /// Holds the counter that `file` keeps in `field`; an absent one counts nothing. Throws BadIdError unless it is
    /// a whole number from 0 to the kind's largest.
    void HoldCounter(const base::Json& value, std::string_view file, std::string_view field);
    /// Holds the id in the name of a file or folder that the sandbox made, such as "1003" of "city-1003.json", and
    /// gives it. A name that is not written as the sandbox writes an id of the kind, as "01003", "-3" or "cards", or
    /// that is out of its range or reserved, is no such file: no id of the kind is ever given that name, and none is
    /// held.
    std::optional<int64_t> HoldName(std::string_view digits);

    /// The next id. Throws std::runtime_error once the ids of the kind are used up.
    int64_t Next();
    /// The last id that was handed out or held, as a file keeps it.
    int64_t Last() const;

    /// What a name of a file or folder holds as the sandbox writes an id, digits without a leading zero; none
    /// otherwise.
    static std::optional<int64_t> IdInName(std::string_view digits);

private:
    struct Reserved
    {
        int64_t First = 0;
        int64_t Last = 0;
        std::string Owner;
    };

    /// Why the value cannot be an id of the kind; none when it can.
    std::optional<std::string> Fault(std::optional<int64_t> id, bool isCounter) const;
    int64_t HoldChecked(std::optional<int64_t> id, const std::string& shown, std::string_view file,
                        std::string_view field, bool isCounter);

    mutable std::mutex m_Lock;
    const std::string m_Kind;
    int64_t m_Last;
    const int64_t m_Most;
    std::vector<Reserved> m_Reserved;
};

} // namespace sandbox
