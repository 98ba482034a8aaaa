#include "engine/RegisterTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/reflect/MathTypes.h"
#include "engine/render/RenderTypes.h"

namespace engine {

void RegisterTypes()
{
    RegisterMathTypes();
    RegisterRenderTypes();
    RegisterAssetTypes();
}

} // namespace engine
