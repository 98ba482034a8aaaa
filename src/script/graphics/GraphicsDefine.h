/*
 * Gathers the stencil numbers, keywords, property ids and layers for rendering code; shaders and
 * layers are matched by the quoted strings, not by the C++ names beside them, so a changed string
 * needs the same change on the other side.
 */
#pragma once

#include "engine/render/PropertyId.h"
#include "engine/scene/Layers.h"
#include "script/Fwd.h"

/// The numbers and names that the game's code and its shaders agree on.
namespace Q7::ScriptCore::GraphicsDefine {

inline constexpr float PlanarShadowStencilID = 88;
inline constexpr float HighlightStencilID = 39;
inline constexpr float OpaqueCharOcclusionStencilID = 4;
inline constexpr int OpaqueCharQueue = 2000;

inline constexpr const char* OcclusionEffectLayerName = "occlusion_effect";
inline constexpr const char* AddPassShadowLayerName = "add_pass_shadow";
inline constexpr const char* AlphaClipKeyword = "ALPHACLIP";
inline constexpr const char* UIAlphaClipKeyword = "UI_ALPHACLIP";

// Unlike the constexpr values above, these are objects constructed from their names, and `inline`
// gives the whole program one of each.
inline const PropertyId PlanarShadowPanelName("_ShadowPlane");
inline const PropertyId AlphaClipValueProperty("_AlphaClip");
inline const PropertyId StencilIDProperty("_Stencil");
inline const PropertyId StencilCompProperty("_StencilComp");
inline const PropertyId StencilOpProperty("_StencilOp");
inline const PropertyId GrayValueProperty("_GrayValue");
inline const PropertyId BaseColorProperty("_BaseColor");
inline const PropertyId HairColorPropertyId("_HiarColor");
inline const PropertyId IntensityPropertyId("_Intensity");
inline const PropertyId SimLightDirProperty("_SimLightDir");
inline const PropertyId ShadowColorProperty("_ShadowColor");

inline constexpr int LayerDefault = Layers::kDefault;
inline constexpr int LayerUI = Layers::kUi;

// Asks for the layer by name on each call and keeps no result, where the two layers above are
// compile-time constants.
inline int LayerBuildingStatus()
{
    return Layers::FromName("BuildingStatus");
}

} // namespace Q7::ScriptCore::GraphicsDefine
