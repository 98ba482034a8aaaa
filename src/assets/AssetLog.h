/*
 * Gives the asset system's log lines their common tag, AssetSystem.
 */
#pragma once

#include "core/log/D.h"

namespace QEL::AssetSystem {

inline Logger AssetLog()
{
    return D::G("AssetSystem");
}

} // namespace QEL::AssetSystem
