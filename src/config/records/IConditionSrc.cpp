/*
 * Looks a number up by name in a short list; the first of equal names wins.
 */
#include "config/records/IConditionSrc.h"

#include <algorithm>

namespace Cfg::inline Inner {

bool FindNumber(std::initializer_list<NamedNumber> numbers, std::string_view name, int64_t& value)
{
    const auto* found = std::ranges::find(numbers, name, &NamedNumber::Name);
    value = found != numbers.end() ? found->Value : 0;
    return found != numbers.end();
}

} // namespace Cfg::inline Inner
