/*
 * Loads a set's constants as text and turns each into a typed value when it is first read. The
 * kind in the schema picks the parser, and the result is kept by the constant's index, so later
 * reads skip both the key lookup and the parsing.
 */
#include "config/store/ConstantSet.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "config/codec/Util.h"
#include "config/records/Range.h"
#include "config/schema/Schema.h"
#include "config/store/ConfigUtil.h"
#include "config/tables/common.h"

#include <stdexcept>

namespace Cfg {
namespace {

// The type stored here has to be the one that `Read` casts to: a Short holds an int16_t, which a
// cast to int32_t does not match.
std::any ParseConstant(ConstantKind kind, const std::string& text)
{
    switch (kind) {
    case ConstantKind::Int:
        return Parse<int32_t>(text);
    case ConstantKind::Short:
        return Parse<int16_t>(text);
    case ConstantKind::Duration:
        return Util::StrToTime(text);
    case ConstantKind::IntList:
        return Util::StrToListint(text);
    case ConstantKind::AssetCostList:
        return Util::StrToListAssetCost(text);
    case ConstantKind::IntRange:
        return Range<int32_t>::AsRange("int", text);
    case ConstantKind::String:
        break;
    }
    return text;
}

} // namespace

ConstantSet::ConstantSet(const SetType& type, const FileSource& source)
    : m_Type(type),
      m_Content(ConfigUtil::LoadConstConfig(ConfigFilePath(type.Name), source)),
      m_Values(type.Constants.size())
{}

const std::any& ConstantSet::ValueAt(size_t index) const
{
    // `at` refuses an index past the set's constants, which also covers the unchecked
    // `Constants[index]` below.
    std::any& value = m_Values.at(index);
    if (!value.has_value()) {
        const ConstantType& constant = m_Type.Constants[index];
        const auto text = m_Content.find(std::string(constant.Key));
        if (text == m_Content.end()) {
            throw std::out_of_range(Format("{0} has no key '{1}'", ConfigFilePath(m_Type.Name), constant.Key));
        }
        value = ParseConstant(constant.Kind, text->second);
    }
    return value;
}

} // namespace Cfg
