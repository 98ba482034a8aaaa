#pragma once

#include <cstdint>

namespace Q7::ScriptGame::FunctionOpen::FunctionOpenUtils {

/// Components carry function ids, the server speaks in function types. 0 where no row answers.
std::int32_t FuncIdToFuncType(std::int32_t funcId);
/// The first row of that type, in table order.
std::int32_t FuncTypeToFuncId(std::int32_t funcType);

} // namespace Q7::ScriptGame::FunctionOpen::FunctionOpenUtils
