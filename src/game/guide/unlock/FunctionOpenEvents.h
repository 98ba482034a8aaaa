#pragma once

#include <cstdint>

namespace Q7::ScriptGame::FunctionOpen {

/// A function opened during play and was not announced before.
struct TEventFunctionOpen
{
    std::int32_t FuncId = 0;
};

} // namespace Q7::ScriptGame::FunctionOpen
