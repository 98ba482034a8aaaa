#include "game/guide/unlock/FunctionOpenUtils.h"

#include "config/tables/guide.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame::FunctionOpen::FunctionOpenUtils {

std::int32_t FuncIdToFuncType(std::int32_t funcId)
{
    XCfg::FunctionOpen::Container& table = XCfg::FunctionOpen::I();
    return table.Contains(funcId) ? table.Get(funcId)->Typ : 0;
}

std::int32_t FuncTypeToFuncId(std::int32_t funcType)
{
    const Ptr<XCfg::FunctionOpen> row = XCfg::FunctionOpen::I().FindOne(
        [funcType](const Ptr<XCfg::FunctionOpen>& each) { return each->Typ == funcType; });
    return row ? row->Id : 0;
}

} // namespace Q7::ScriptGame::FunctionOpen::FunctionOpenUtils
