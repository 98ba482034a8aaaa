#pragma once

#include "namecheck/NameUse.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace namecheck {

/// The constants that headers define once, by name: a text, or a number.
struct Constant
{
    std::string Value;
    bool IsNumber = false;
};
using ConstantIndex = std::map<std::string, Constant, std::less<>>;

/// The constants of these header texts that have one value wherever they are defined.
ConstantIndex FindConstants(const std::vector<std::string_view>& headers);

/// The names that one source file hands to the lookups of the client: string literals at the known call sites, and
/// the named constants that those sites are given. Comments are passed over. `path` is what the uses name as their
/// place; `header` is the text of the file's own header, where its constants may stand, or empty; a constant that
/// neither defines is looked for in `everywhere`.
std::vector<NameUse> FindCodeNames(const std::string& path, std::string_view text, std::string_view header = {},
                                   const ConstantIndex* everywhere = nullptr);

/// The same for every source of the client below `root` (src/ and apps/), with paths relative to it.
std::vector<NameUse> FindCodeNamesBelow(const std::string& root);

/// The text with every comment turned into spaces, its lines kept.
std::string WithoutComments(std::string_view text);

} // namespace namecheck
