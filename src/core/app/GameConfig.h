/*
 * Builds asset paths by appending to ResRoot, so MapInitData becomes
 * "Assets/Q7/Res/Map/MapData/mapconfig.bytes". Folder roots end in a slash, and each constant must
 * follow those it uses.
 */
#pragma once

#include <string>

/// Where the game's assets lie.
namespace QEL::GameConfig {

inline const std::string ResRoot = "Assets/Q7/Res/";
inline const std::string UIResRoot = ResRoot + "UI/";
inline const std::string EffectResRoot = ResRoot + "Effect/";
inline const std::string ConfigResRoot = ResRoot + "Config/";
inline const std::string MapResRoot = ResRoot + "Map/";
inline const std::string MapResOther = MapResRoot + "Others/";
inline const std::string MapInitData = MapResRoot + "MapData/mapconfig.bytes";

} // namespace QEL::GameConfig
