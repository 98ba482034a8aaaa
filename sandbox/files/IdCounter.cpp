/*
 * Counts the ids of one kind upwards, from a mark that loaded files can raise. The holding methods
 * turn a value or a name into a number, check it with `Fault` against the range and the reserved
 * spans, and lift `m_Last`, from which `Next` goes on. Reservations and holds belong before the
 * first `Next`, since an id once given out is not taken back. `m_Lock` is not recursive, so the
 * checking methods release it before they call `Hold`.
 */
#include "sandbox/files/IdCounter.h"

#include "base/json/Json.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "sandbox/Fwd.h"

#include <algorithm>

namespace sandbox {

IdCounter::IdCounter(std::string kind, int64_t last, int64_t most) : m_Kind(std::move(kind)), m_Last(last), m_Most(most)
{}

void IdCounter::Reserve(int64_t first, int64_t last, std::string owner)
{
    const std::scoped_lock lock(m_Lock);
    m_Reserved.push_back({.First = first, .Last = last, .Owner = std::move(owner)});
}

void IdCounter::Hold(int64_t id)
{
    const std::scoped_lock lock(m_Lock);
    m_Last = std::max(m_Last, id);
}

// The caller holds `m_Lock`, as this reads `m_Reserved`. A counter may be 0, before any id was
// given out, and may lie in a reserved span, because `Next` steps over the span.
std::optional<std::string> IdCounter::Fault(std::optional<int64_t> id, bool isCounter) const
{
    if (!id) {
        return isCounter ? Format("is no count of {0} ids", m_Kind) : Format("is no {0} id", m_Kind);
    }
    const int64_t least = isCounter ? 0 : 1;
    if (*id < least) {
        return Format("lies below {0}, where the {1} ids begin", least, m_Kind);
    }
    if (*id > m_Most) {
        return Format("lies above {0}, the largest {1} id", m_Most, m_Kind);
    }
    for (const Reserved& reserved : m_Reserved) {
        if (!isCounter && *id >= reserved.First && *id <= reserved.Last) {
            return Format("is kept for {0}", reserved.Owner);
        }
    }
    return std::nullopt;
}

int64_t IdCounter::HoldChecked(std::optional<int64_t> id, const std::string& shown, std::string_view file,
                               std::string_view field, bool isCounter)
{
    {
        const std::scoped_lock lock(m_Lock);
        if (const std::optional<std::string> fault = Fault(id, isCounter)) {
            throw BadIdError(Format("{0} holds {1} as {2}, which {3}, so the sandbox does not start. Mend the file, "
                                    "or move it away to start without what it holds",
                                    file, shown, field, *fault));
        }
    }
    // Another thread may have raised `m_Last` since the check, which does no harm: `Hold` never
    // lowers it.
    Hold(*id);
    return *id;
}

int64_t IdCounter::HoldId(const Json& value, std::string_view file, std::string_view field)
{
    return HoldChecked(value.IsInteger() ? std::optional(value.AsInt64()) : std::nullopt, value.Dump(), file, field,
                       false);
}

int64_t IdCounter::HoldId(const Json& value, std::string_view prefix, std::string_view file, std::string_view field)
{
    const std::string_view text = value.IsString() ? std::string_view(value.AsString()) : std::string_view();
    // With the prefix "Q7P", the text "Q7P12" gives 12. A text that starts otherwise, or a value
    // that is no text, gives no id, and `HoldChecked` throws.
    const std::optional<int64_t> id = text.starts_with(prefix) ? IdInName(text.substr(prefix.size())) : std::nullopt;
    return HoldChecked(id, value.Dump(), file, field, false);
}

void IdCounter::HoldCounter(const Json& value, std::string_view file, std::string_view field)
{
    if (!value.IsNull()) {
        HoldChecked(value.IsInteger() ? std::optional(value.AsInt64()) : std::nullopt, value.Dump(), file, field, true);
    }
}

std::optional<int64_t> IdCounter::HoldName(std::string_view digits)
{
    const std::optional<int64_t> id = IdInName(digits);
    if (const std::scoped_lock lock(m_Lock); !id || Fault(id, false)) {
        return std::nullopt;
    }
    Hold(*id);
    return id;
}

std::optional<int64_t> IdCounter::IdInName(std::string_view digits)
{
    const bool isWritten = !digits.empty() && digits.front() != '0' &&
                           std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
    return isWritten ? TryParse<int64_t>(digits) : std::nullopt;
}

int64_t IdCounter::Next()
{
    const std::scoped_lock lock(m_Lock);
    // Nothing is added at the largest id, where `m_Last + 1` could overflow.
    int64_t next = m_Last < m_Most ? m_Last + 1 : m_Most;
    // Reserved ranges may follow one another.
    for (bool isMoved = true; isMoved && m_Last < m_Most;) {
        // With 5 as the last id and 9 to 10 reserved ahead of 6 to 8, the first pass moves 6 to 9
        // and the second moves 9 to 11. A pass that moves nothing ends the search.
        isMoved = false;
        for (const Reserved& reserved : m_Reserved) {
            if (next >= reserved.First && next <= reserved.Last) {
                next = reserved.Last + 1;
                isMoved = true;
            }
        }
    }
    if (m_Last >= m_Most || next > m_Most) {
        throw std::runtime_error(
            Format("the sandbox has handed out every {0} id, up to {1}", m_Kind, std::to_string(m_Most)));
    }
    m_Last = next;
    return next;
}

int64_t IdCounter::Last() const
{
    const std::scoped_lock lock(m_Lock);
    return m_Last;
}

} // namespace sandbox
