/*
 * Collects the values of one constant set and bakes them into texts by key. Add takes in a
 * declaration, setting the named constants first and then numbering the gaps if asked. Publish
 * offers the integers to NamedNumbers, and Build checks that nothing is missing and writes the
 * set. m_Values runs parallel to the constants of m_Type, so one index serves both.
 */
#include "tablebaker/SetBuilder.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "config/tables/common.h"
#include "config/writer/ConfigWriter.h"
#include "tablebaker/NamedNumbers.h"
#include "tablebaker/Shorthands.h"
#include "tablebaker/ValueFiller.h"

#include <algorithm>

namespace baker {
namespace {

constexpr std::string_view kNumberFromKey = "from";

// The range is -32768 to 32767. The source text itself is returned, not the parsed number.
std::string ShortText(const Source& value)
{
    if (!TryParse<int16_t>(value.Text())) {
        value.Fail(Format("expected an integer of 16 bits, not '{0}'", value.Text()));
    }
    return value.Text();
}

/// The client would read a number without a unit as 0.
std::string DurationText(const Source& value)
{
    // 0 may go without a unit, since it reads as 0 either way.
    if (!value.Is("0") && !TryReadDuration(value)) {
        value.Fail(Format("expected a duration with its units, such as 1m30s or 250ms, not '{0}'", value.Text()));
    }
    return value.Text();
}

std::string ListText(const std::vector<std::string>& elements, const Source& value)
{
    if (elements.empty()) {
        value.Fail("a constant cannot be an empty list");
    }
    return Join("@", elements);
}

std::string TextOf(Cfg::ConstantKind kind, const Source& value, const ValueFiller& filler)
{
    std::vector<std::string> elements;
    switch (kind) {
    case Cfg::ConstantKind::Int:
        return ToString(filler.Read<int32_t>(value));
    case Cfg::ConstantKind::Short:
        return ShortText(value);
    case Cfg::ConstantKind::Duration:
        return DurationText(value);
    case Cfg::ConstantKind::IntRange:
        return filler.Read<Cfg::Range<int32_t>>(value).ToSourceText();
    case Cfg::ConstantKind::IntList:
        for (const int32_t number : filler.Read<std::vector<int32_t>>(value)) {
            elements.push_back(ToString(number));
        }
        return ListText(elements, value);
    case Cfg::ConstantKind::AssetCostList:
        // A cost of 5 for id 1 and one of 10 for id 2 give 1,5@2,10.
        for (const XCfg::AssetCost& cost : filler.Read<std::vector<XCfg::AssetCost>>(value)) {
            elements.push_back(Format("{0},{1}", cost.Id, cost.Val));
        }
        return ListText(elements, value);
    // Leaves the switch for the return below, which takes the text as it stands.
    case Cfg::ConstantKind::String:
        break;
    }
    return value.Text();
}

} // namespace

void SetBuilder::Add(const Source& declaration)
{
    m_Declaration = declaration;
    const Source named = declaration.Without(kNumberFromKey);
    for (const Source::Entry& entry : named.Entries()) {
        Set(entry);
    }
    if (declaration.Has(kNumberFromKey)) {
        NumberTheRest(declaration[kNumberFromKey]);
    }
}

void SetBuilder::Set(const Source::Entry& entry)
{
    const auto constant = std::ranges::find(m_Type->Constants, entry.Key, &Cfg::ConstantType::Name);
    if (constant == m_Type->Constants.end()) {
        entry.Value.Fail(Format("{0} has no constant '{1}'", m_Type->Name, entry.Key));
    }
    // A reference into m_Values, so the assignment below fills the constant's own slot.
    Source& value = m_Values[constant - m_Type->Constants.begin()];
    if (!value.IsNull()) {
        entry.Value.Fail(Format("{0}.{1} is already set at {2}", m_Type->Name, entry.Key, value.Where().ToString()));
    }
    value = entry.Value;
}

// Constants already set keep their values but still use up a number: from 100, with the second of
// three set, the others become 100 and 102. So the named ones must be set before this runs.
void SetBuilder::NumberTheRest(const Source& first)
{
    for (size_t position = 0; position < m_Values.size(); ++position) {
        if (m_Values[position].IsNull()) {
            m_Values[position] = Source(first.Where(), ToString(first.Integer() + static_cast<int64_t>(position)));
        }
    }
}

void SetBuilder::Publish(NamedNumbers& numbers, const ValueFiller& filler) const
{
    for (size_t i = 0; i < m_Values.size(); ++i) {
        const Cfg::ConstantType& constant = m_Type->Constants[i];
        // Constants without a value are passed over here; Build is what reports them.
        if (constant.Kind == Cfg::ConstantKind::Int && !m_Values[i].IsNull()) {
            numbers.Add(m_Type->Name, constant.Name, filler.Read<int32_t>(m_Values[i]));
        }
    }
}

Bytes SetBuilder::Build(const ValueFiller& filler) const
{
    std::vector<std::pair<std::string, std::string>> texts;
    // Without a declaration the loop does not run and an empty list is written; with one, each
    // constant must have a value.
    for (size_t i = 0; m_Declaration && i < m_Values.size(); ++i) {
        const Cfg::ConstantType& constant = m_Type->Constants[i];
        if (m_Values[i].IsNull()) {
            m_Declaration->Fail(Format("{0}.{1} has no value", m_Type->Name, constant.Name));
        }
        texts.emplace_back(constant.Key, TextOf(constant.Kind, m_Values[i], filler));
    }
    return Cfg::WriteTexts(texts);
}

} // namespace baker
