/*
 * Derives each flag by substring search, so "dev,dlc_local" sets both and an absent word clears
 * its flag.
 */
#include "core/app/DebugFlag.h"

namespace QEL {

void DebugFlag::Read(std::string_view flagDebug)
{
    IsDev = flagDebug.find("dev") != std::string_view::npos;
    IsDlcLocal = flagDebug.find("dlc_local") != std::string_view::npos;
    if (OnComplete) {
        OnComplete();
    }
}

} // namespace QEL
