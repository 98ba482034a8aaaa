#pragma once

#include "namecheck/BakedAssets.h"
#include "namecheck/BuiltNames.h"
#include "namecheck/NameUse.h"

#include <vector>

namespace namecheck {

/// The folders that names are built from: the roots of `GameConfig`, and those that the content hands to the code.
/// The map configuration gives the map module's folders (`MapModule::configResDirectory()`, `runtimeMapResDirectory()`,
/// `mapListDir()`), the map list the data folder of each map (`dataFolder()`, `dataFileFolder`), and the client's
/// settings the root of the behaviour trees. A folder whose content is missing has no value, and names nothing.
Folders FindFolders(const std::vector<BakedAsset>& assets);

/// The assets that the map configuration and the map list name for the map module to load: the materials and files
/// of the configuration, the camera setting of each map in the configuration folder, and what each map's data file
/// names: the models of its templates, its fixed obstacles' material and template, and the templates and materials of
/// its fog, region and territory layers.
std::vector<NameUse> FindMapConfigNames(const std::vector<BakedAsset>& assets);

} // namespace namecheck
