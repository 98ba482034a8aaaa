#include "engine/RegisterTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/reflect/MathTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/text/TextTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/controls/ControlTypes.h"

namespace engine {

void RegisterTypes()
{
    RegisterMathTypes();
    RegisterRenderTypes();
    RegisterAssetTypes();
    RegisterTextTypes();
    RegisterUiTypes();
    RegisterControlTypes();
}

} // namespace engine
