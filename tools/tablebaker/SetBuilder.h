#pragma once

#include "baker/source/Source.h"
#include "base/bytes/Bytes.h"
#include "config/schema/Schema.h"

#include <optional>
#include <vector>

namespace baker {

class NamedNumbers;
class ValueFiller;

/// Gathers the values of one constant set, which may come from several files. Mistakes throw `BakeError`.
class SetBuilder
{
public:
    explicit SetBuilder(const Cfg::SetType& type) : m_Type(&type), m_Values(type.Constants.size()) {}

    /// The body of one `set Name:`.
    void Add(const Source& declaration);

    /// Lets content name the set's ints.
    void Publish(NamedNumbers& numbers, const ValueFiller& filler) const;

    /// A set that nothing declares gives a file without entries; any other must be complete.
    Bytes Build(const ValueFiller& filler) const;

private:
    void Set(const Source::Entry& entry);
    void NumberTheRest(const Source& first);

    const Cfg::SetType* m_Type;
    std::vector<Source> m_Values; ///< For each constant; null while it has none.
    std::optional<Source> m_Declaration;
};

} // namespace baker
