#include "engine/RegisterTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/reflect/MathTypes.h"

namespace engine {

void RegisterTypes()
{
    RegisterMathTypes();
    RegisterAssetTypes();
}

} // namespace engine
