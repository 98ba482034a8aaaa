#pragma once

#include "config/Fwd.h"
#include "config/records/I18n.h"
#include "config/schema/ValueRef.h"
#include "game/Fwd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Q7::ScriptGame {

/// Turns the text references of designer rows into display texts: the key's localised text, with each argument a
/// literal or a value fetched from the displayed row, or from any row named by table and id. Main thread only.
///
///     I18nUtils::ToLocalization(policy->Desc, policy);
namespace I18nUtils {

/// The flag that makes an argument name its own table and row.
constexpr const char* IS_EXT_CONFIG = "1";

std::string ToLocalization(const Cfg::I18n& i18N, const Ptr<Cfg::ICfg>& config = {},
                           const std::vector<Cfg::I18nArg>* i18NArgs = nullptr);
/// Element `args[1]` of the list field `args[0]`, and its field `args[2]`; empty unless the list holds `elementClass`.
Cfg::ValueRef ParseFieldInList(const Cfg::ValueRef& instance, const std::vector<std::string>& args,
                               std::string_view elementClass);
/// "txt" and "id": plain text; "lc": the localised text of a text reference; "time": milliseconds as hh:mm:ss.
std::string ParseFieldValue(const Cfg::ValueRef& val, std::string_view type);
/// The row of that id in the table whose row class has that name; none without one.
Ptr<Cfg::ICfg> GetCfgInstance(std::string_view typeName, std::int64_t id);

} // namespace I18nUtils

/// The kinds of typed arguments.
namespace I18nParser {

using Parser =
    std::function<std::string(const std::string& cfgType, std::int64_t cfgId, const std::vector<std::string>& args)>;

const std::map<std::string, Parser, std::less<>>& Parsers();

} // namespace I18nParser
} // namespace Q7::ScriptGame
