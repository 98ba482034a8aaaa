#include "devtools/gm/GmElementData.h"

namespace QEL::Gm::Runtime::GMPanel {

GmResult GmButtonData::Invoke()
{
    if (!MethodInfo) {
        return {};
    }
    std::vector<std::string> none;
    return MethodInfo->Invoke(Instance.Get(), none);
}

GmResult GmParameterButtonData::Invoke()
{
    if (!MethodInfo) {
        return {};
    }
    if (ParaIsArray) {
        return MethodInfo->Invoke(Instance.Get(), ParaValues);
    }
    std::vector<std::string> values = ParaValues;
    return MethodInfo->Invoke(Instance.Get(), values);
}

} // namespace QEL::Gm::Runtime::GMPanel
