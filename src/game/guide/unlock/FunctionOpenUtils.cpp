/*
 * Converts between ids and types through the manager's kept rows; an id converted to its type and
 * back gives that type's first id, possibly a different one.
 */
#include "game/guide/unlock/FunctionOpenUtils.h"

#include "config/tables/guide.h"
#include "game/guide/unlock/FunctionOpenMgr.h"

namespace Q7::ScriptGame::FunctionOpen::FunctionOpenUtils {

std::int32_t FuncIdToFuncType(std::int32_t funcId)
{
    const Ptr<XCfg::FunctionOpen> row = FunctionOpenMgr::I().Row(funcId);
    return row ? row->Typ : 0;
}

std::int32_t FuncTypeToFuncId(std::int32_t funcType)
{
    return FunctionOpenMgr::I().FirstIdOfType(funcType);
}

} // namespace Q7::ScriptGame::FunctionOpen::FunctionOpenUtils
