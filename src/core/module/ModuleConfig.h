#pragma once

#include "core/singleton/QELProjectSetting.h"

#include <string>
#include <vector>

namespace QEL {

/// Which registration functions bring up the game's modules, in order. See `ModuleMgr::AddRegistrar`.
class ModuleConfig : public QELProjectSetting
{
public:
    struct InitFunc
    {
        std::string TypeName;
        std::string MethodName;
    };

    std::vector<InitFunc> ModuleInitFunc;
};

} // namespace QEL
