#pragma once

#include "game/Fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Cfg::inline Inner {
struct CmpExpression;
struct Condition;
class IConditionSrc;
} // namespace Cfg::inline Inner

namespace Q7::ScriptGame {

/// The rule of one condition type, and the text that says what it asks for.
class IConditionTypeCheck
{
public:
    virtual ~IConditionTypeCheck() = default;
    virtual bool CheckCondition(const Cfg::Condition& condition) = 0;
    virtual std::string ConditionToLocalization(const Cfg::Condition& condition) = 0;
};

/// A rule written whole by the subclass.
class ConditionCustomChecker : public IConditionTypeCheck
{
public:
    bool CheckCondition(const Cfg::Condition& /*condition*/) override { return true; }
    std::string ConditionToLocalization(const Cfg::Condition& /*condition*/) override { return {}; }
};

/// A rule that checks the filters against one source of game state.
class ConditionGetterChecker : public IConditionTypeCheck
{
public:
    bool CheckCondition(const Cfg::Condition& condition) final;
    std::string ConditionToLocalization(const Cfg::Condition& /*condition*/) override { return {}; }

protected:
    /// None when the source cannot be built.
    virtual std::unique_ptr<Cfg::IConditionSrc> GetCheckSrc(const std::vector<Cfg::CmpExpression>& filter) = 0;
};

/// A rule that counts the candidates that pass the filters, and compares the count by the counter.
class ConditionRangerChecker : public IConditionTypeCheck
{
public:
    using CheckFunc = std::function<bool(const Cfg::IConditionSrc&)>;

    bool CheckCondition(const Cfg::Condition& condition) override;
    std::string ConditionToLocalization(const Cfg::Condition& /*condition*/) override { return {}; }

    /// The count at which the answer is settled, and the answer then. False for an unknown operator.
    static bool CmpFinishAt(const Cfg::CmpExpression& counter, std::int64_t& maxVal, bool& result);

protected:
    /// Feeds one source per candidate until `checkFunc` answers false.
    virtual void RangeConditionSrc(const CheckFunc& checkFunc) = 0;
};

/// The owned amount of one asset.
class ConditionAsset final : public ConditionGetterChecker
{
public:
    std::string ConditionToLocalization(const Cfg::Condition& condition) override;

protected:
    std::unique_ptr<Cfg::IConditionSrc> GetCheckSrc(const std::vector<Cfg::CmpExpression>& filter) override;
};

/// Checks the conditions of designer rows against the game. Main thread only.
namespace ConditionChecker {

/// True for none; false for a type without a rule.
bool Check(const Cfg::Condition* condition);
/// True for none or an empty list; else stops at the first failure and names it.
bool Check(const std::vector<Cfg::Condition>* conditions, const Cfg::Condition*& failedCondition);
/// Empty for none, and for a type without a rule or a text.
std::string ConditionDesc(const Cfg::Condition* condition);

} // namespace ConditionChecker

namespace ConditionUtil {

const Cfg::CmpExpression* GetFilter(const Cfg::Condition& condition, std::string_view filedName);
const Cfg::CmpExpression* GetFilter(const std::vector<Cfg::CmpExpression>& filter, std::string_view fieldName);
/// Whether the source passes every expression; a name that the source lacks fails, with an error.
bool Check(const std::vector<Cfg::CmpExpression>& filter, const Cfg::IConditionSrc& src);
/// False for any operator but the six comparisons.
bool ValueComparer(std::string_view op, std::int64_t curVal, std::int64_t targetVal);

} // namespace ConditionUtil
} // namespace Q7::ScriptGame
