#pragma once

#include "config/store/ConfigSet.h"

#include <optional>
#include <string_view>
#include <type_traits>

namespace Cfg {

/// What `Make` works out from the tables, kept until the tables are dropped (`ConfigSet::Cleanup`) and worked out
/// again at the next use, so that it never outlives the rows that it was read from. `name` stands for it among what
/// the cleanup drops. Main thread only.
///
///     const auto& byType = Cfg::FromTables<&QueuesByType>("Queue.ByType");
template <auto Make>
const std::invoke_result_t<decltype(Make)>& FromTables(std::string_view name)
{
    // One for each `Make`, never destroyed.
    static auto* const kept = new std::optional<std::invoke_result_t<decltype(Make)>>;
    if (!*kept) {
        kept->emplace(Make());
        ConfigSet::Register(name, [] { kept->reset(); });
    }
    return **kept;
}

} // namespace Cfg
