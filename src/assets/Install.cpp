/*
 * Runs the asset system's registrations in one call, so that R::Init finds loaders to start.
 */
#include "assets/Install.h"

#include "assets/loading/AutoAssetReference.h"
#include "assets/loading/BundleAssetLoader.h"
#include "assets/loading/EditorAssetLoader.h"
#include "assets/loading/ResourceMgrCore.h"

namespace QEL::AssetSystem {

void Install()
{
    AutoAssetReference::RegisterType();
    BundleAssetLoader::Register();
    EditorAssetLoader::Register();
    ResourceMgrCore::Install();
}

} // namespace QEL::AssetSystem
