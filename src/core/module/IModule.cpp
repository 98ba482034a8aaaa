#include "core/module/IModule.h"

#include "core/module/ModuleMgr.h"

namespace QEL {

void ISubModule::Register(bool isActive)
{
    ModuleMgr::I().Register(*this, isActive);
}

void ISubModule::UnRegister()
{
    ModuleMgr::I().UnRegister(*this);
}

} // namespace QEL
