/*
 * Keeps the settings editor's wording as compile-time constants, grouped into one nested struct
 * per settings group. Each constant is a view over a whole string literal, so it needs no
 * construction at start, never dangles, and can be included from several source files. The groups
 * also act as name scopes: Usage and DeleteAll each occur in two of them with different texts.
 * Long texts are built from adjacent literals that the compiler joins without adding anything, so
 * each piece but the last must end in its own space.
 */
#pragma once

#include "water/Fwd.h"

#include <string_view>

namespace HVN {

/// The one-line help of each water setting, which the settings editor shows beside it. Constants only; any thread.
struct HVN_EditorTextDescription
{
    // The two colours belong together through Turbidity: at 0 the water is pure, and the turbidity
    // colour has nothing to tint.
    struct Color
    {
        // The setting is a length and not a fraction from 0 to 1, which is why the text names the
        // unit.
        static constexpr std::string_view Transparent = "Opacity in meters";
        static constexpr std::string_view WaterColor = "The colour of clean water.";
        static constexpr std::string_view TurbidityColor = "The colour of what floats in the water: algae, silt, dirt.";
        static constexpr std::string_view Turbidity = "How much floats in the water: 0 is pure water.";
    };

    struct Waves
    {
        static constexpr std::string_view FFT_SimulationSize = "Detail of the waves; larger sizes cost more.";
        // Names the threshold because the cost changes there: a speed of 0.8 stays below it, 1.5
        // does not.
        static constexpr std::string_view WindSpeed =
            "Wind speed in metres per second. Above 1 the waves need extra simulation work.";
        static constexpr std::string_view WindRotation = "Wind rotation in degrees";
        static constexpr std::string_view WindTurbulence = "How chaotically the waves fluctuate.";
        static constexpr std::string_view TimeScale = "Speed multiplier of the wave simulation.";
    };

    struct Foam
    {
        static constexpr std::string_view FoamDetial = "RGB channels of the fine detail foam.";
        static constexpr std::string_view FoamRamp = "RGB channels of the foam across its range.";
    };

    // Some texts concern one mode only: hole filling belongs to screen space, the culling mask and
    // the update interval to the cube map. Where a name equals a field of ReflectionPreset, a
    // named profile overwrites that setting, and editing it can turn the profile to Custom.
    struct Reflection
    {
        // Compares all modes in one text, because the choice between them depends on cost, fog and
        // what may be missing from the picture.
        static constexpr std::string_view ReflectionMode =
            "Cube map: a reflection probe, almost free when refreshed rarely, say once a minute. "
            "Screen space: the fastest live method and the only one with correct fog, but it reflects only what is on "
            "screen and shows holes and leaks. Planar: renders the scene a second time; exact, transparent objects "
            "included.";
        // Each mode has a resolution setting of its own. A preset fills all three although it
        // selects the cube map, so a user who switches the mode afterwards finds a quality that
        // matches the former profile.
        static constexpr std::string_view PlanarReflectionResolutionQuality =
            "Resolution of the planar reflection against its cost.";
        static constexpr std::string_view ScreenSpaceReflectionResolutionQuality =
            "Resolution of the screen-space reflection against its cost.";
        static constexpr std::string_view CubemapReflectionResolutionQuality =
            "Resolution of the cube map against its cost.";
        // The presets use small values, from 0.01 at Ultra down to 0.0065 from Medium on.
        static constexpr std::string_view ReflectionClipPlaneOffset = "Hides artefacts where the water meets objects.";
        // The remedy for the holes that the ReflectionMode text warns about in screen space.
        static constexpr std::string_view ReflectioDepthHolesFillDistance =
            "Fills the holes of the screen-space reflection.";
        // The mask applies to each of the six renders of a refresh, so every extra layer is paid
        // for six times.
        static constexpr std::string_view CubemapCullingMask = "Layers drawn into the cube map; the sky alone is best.";
        // A larger value means fewer refreshes: the presets use 6 for the first four profiles and
        // 60 for PotatoPC, which thus refreshes a tenth as often.
        static constexpr std::string_view CubemapUpdateInterval =
            "How rarely the cube map is refreshed; each refresh renders the scene six times.";
        // Two steps are needed together; the text names both, since the switch alone leaves the
        // mask's layers in place.
        static constexpr std::string_view UsePlanarCubemapReflection =
            "Switch off, and clear every layer of the mask, for correct reflections indoors: no bright sky in a cave.";
        // On in the presets from Ultra to Medium, off for Low and PotatoPC.
        static constexpr std::string_view UseAnisotropicReflections = "A more realistic blur in the distance.";
        static constexpr std::string_view AnisotropicReflectionsScale = "Vertical scale of the blur in the distance.";
        static constexpr std::string_view AnisotropicReflectionsHighQuality = "A less noisy blur, at more cost.";
        static constexpr std::string_view ReflectSun = "Reflects the first directional light.";
        static constexpr std::string_view ReflectedSunCloudinessStrength =
            "Corrects the sun's reflection under clouds.";
        static constexpr std::string_view ReflectedSunStrength = "Intensity of the sun's reflection.";
        // This and the next text are short labels and not sentences, so they carry no full stop.
        static constexpr std::string_view ReflectedSunCustomDirection = "Sun Direction is Custom";
        static constexpr std::string_view ReflectedSunDirection = "Sun Direction";
    };

    // The approximated depth belongs to the physical mode and the simple strength to the simple
    // one; a change to one does not describe the other.
    struct Refraction
    {
        // Every named refraction profile stands for Simple, so picking Physical turns the group to
        // Custom at the next check.
        static constexpr std::string_view RefractionMode =
            "Physical: an approximation by the index of refraction, more realistic, with screen-space artefacts and "
            "slower. Simple: distortion by the water's normals, fast.";
        static constexpr std::string_view RefractionAproximatedDepth =
            "Average depth in metres that the approximation assumes; deeper distorts more.";
        static constexpr std::string_view RefractionSimpleStrength = "Distortion relative to the water's normals.";
        static constexpr std::string_view UseRefractionDispersion =
            "Rainbow-coloured edges on strongly distorted objects.";
        // Refers back to the rainbow of the text before it, so it reads properly only when shown
        // after that one.
        static constexpr std::string_view RefractionDispersionStrength = "Strength of that rainbow.";
    };

    // Covers two layers: a flow map painted by hand, and a fluid simulation that builds on the
    // painted flow. Beside the help for settings it holds a status message, instructions and
    // questions.
    struct Flowing
    {
        // Describes a state and not a setting: it fits only while flowing is on and no map has
        // been saved.
        static constexpr std::string_view FlowingNotInitialized =
            "Flowing is on, but no flow map has been painted and saved yet.";
        static constexpr std::string_view FlowingDescription =
            "A flow map is a texture into which the direction of the flow is painted.";
        static constexpr std::string_view FlowingEditorUsage =
            "Left mouse button: paint. Ctrl: erase. Mouse wheel: brush size.";
        // This and the next text are questions to be answered before painted work is replaced or
        // lost, so they must not be reworded as descriptions.
        static constexpr std::string_view LoadLatestSaved = "Reload the flow map that was saved last?";
        static constexpr std::string_view DeleteAll = "Delete the whole flow map?";
        static constexpr std::string_view FlowMapAreaPosition = "Position of the drawing area in the world.";
        // The texture is stretched over the area, so detail depends on both settings: 1024 texels
        // across 512 metres give 2 per metre, across 1024 metres only 1.
        static constexpr std::string_view FlowMapAreaSize = "Size of the drawing area in metres; smaller is finer.";
        static constexpr std::string_view FlowMapTextureResolution = "Detail of the flow.";
        static constexpr std::string_view FlowMapSpeed = "Speed multiplier of the whole flow map.";
        static constexpr std::string_view FlowMapBrushStrength = "Speed of the flow that the brush paints.";
        static constexpr std::string_view UseFluidsSimulation = "A moving flow of river and foam.";
        // The order matters: the steps build on each other, and the flow has to be saved before
        // the obstacles are baked.
        static constexpr std::string_view FluidSimulationUsage =
            "Paint the flow, save it, then bake the obstacles of the fluid.";
        // The cost grows in proportion: 3 iterations per update cost three simulation steps.
        static constexpr std::string_view FluidsSimulationIterrations =
            "Iterations per update; each one costs a whole simulation step.";
        static constexpr std::string_view FluidsTextureSize = "Detail of the fluid.";
        static constexpr std::string_view FluidsAreaSize = "Simulated area around the camera, in metres.";
        static constexpr std::string_view FluidsSpeed = "Speed of the flow.";
        static constexpr std::string_view FluidsFoamStrength = "Foam relative to the speed of the flow.";
    };

    // The simulated area follows the camera, so ripples and rain exist only near it; a larger area
    // reaches further.
    struct DynamicWaves
    {
        static constexpr std::string_view Usage = "Moving objects need the interact-with-water component.";
        static constexpr std::string_view DynamicWavesAreaSize = "Simulated area around the camera, in metres.";
        static constexpr std::string_view DynamicWavesResolutionPerMeter = "Detail of the ripples.";
        static constexpr std::string_view DynamicWavesPropagationSpeed = "How fast the ripples spread.";
        static constexpr std::string_view UseDynamicWavesRainEffect = "Rain drops inside the simulated area.";
        static constexpr std::string_view DynamicWavesRainStrength = "How many drops fall.";
    };

    // Foam shadows depend on another settings group, volumetric lighting. Usage and
    // FoamShadowsRequiredVolumetric both state this, so a change to that dependency must reach
    // both texts.
    struct Shoreline
    {
        static constexpr std::string_view Usage = "Foam shadows need volumetric lighting.";
        static constexpr std::string_view FoamShadowsRequiredVolumetric =
            "Receiving foam shadows needs volumetric lighting.";
        static constexpr std::string_view FoamLodQuality = "How many foam particles are drawn.";
        static constexpr std::string_view FoamCastShadows = "The foam casts shadows.";
        static constexpr std::string_view FoamReceiveShadows = "The foam receives shadows; very expensive.";
        static constexpr std::string_view FoamShadowsUsageWarning =
            "Foam that receives shadows lowers the frame rate drastically.";
        // Gives the limits before the keys, because waves outside the area or crossing boxes of
        // one colour spoil the result.
        static constexpr std::string_view ShorelineEditorUsage =
            "Add waves only inside the drawing area and do not let boxes of one colour cross. Insert adds a wave at "
            "the mouse, Delete removes it.";
        static constexpr std::string_view ShorelineAreaPosition =
            "Position of the drawing area in the world; waves outside it are not shown correctly.";
        // Size and position together bound the waves: the area should be just large enough to hold
        // them all, since memory grows with it.
        static constexpr std::string_view ShorelineAreaSize =
            "Area of the baked waves in metres; smaller takes less memory.";
        static constexpr std::string_view ShorelineCurvedSurfacesQuality =
            "Quality of the foam around curved obstacles such as rocks.";
        // Shares its name with the question in Flowing but concerns other data, so the group must
        // be named with it.
        static constexpr std::string_view DeleteAll = "Delete all shoreline waves?";
    };

    // Noise is the common thread: iterations reduce it by more work, the blur radius by softer
    // edges, and the filter decides how well edges survive that blur.
    struct VolumetricLight
    {
        static constexpr std::string_view ResolutionQuality = "Resolution of the lighting texture.";
        static constexpr std::string_view Iterations = "Detail of shadows and light against noise.";
        static constexpr std::string_view Filter =
            "Bilateral keeps sharp edges and is a little slower; Gaussian is faster, with halos around objects.";
        static constexpr std::string_view BlurRadius = "Less noise, but blurrier edges of the light.";
    };

    // The three ortho depth settings describe one saved depth picture: where it lies, how much it
    // covers and how finely. Enlarging the area at the same resolution leaves fewer texels per
    // metre.
    struct Caustic
    {
        static constexpr std::string_view UseCausticDispersion = "Rainbow edges of the caustics.";
        static constexpr std::string_view UseCausticBicubicInterpolation =
            "Smoother detail by averaging the neighbours.";
        static constexpr std::string_view CausticTextureSize = "Detail of the caustics against their cost.";
        static constexpr std::string_view CausticMeshResolution = "Detail of the caustic mesh against its cost.";
        static constexpr std::string_view CausticActiveLods = "Number of cascades; more reach further.";
        static constexpr std::string_view CausticStrength = "Intensity of the light.";
        static constexpr std::string_view CausticDepthScale = "Multiplier of size and strength.";
        static constexpr std::string_view CausticOrthoDepthPosition = "Position of the depth area in the world.";
        static constexpr std::string_view CausticOrthoDepthAreaSize = "Area of the world whose depth is saved.";
        static constexpr std::string_view CausticOrthoDepthTextureResolution = "Detail against memory.";
        static constexpr std::string_view UseDepthCausticScale = "The caustics grow stronger and larger with depth.";
    };

    // The blur is meant as a companion to a low rendering resolution, where it hides the coarse
    // picture.
    struct Underwater
    {
        static constexpr std::string_view UseUnderwaterBlur =
            "A blur that hides a low rendering resolution; recommended with one.";
        static constexpr std::string_view UnderwaterBlurRadius = "Strength of the blur against its cost.";
    };

    struct Mesh
    {
        // Lists what each type rules out. A river excludes two of the three reflection modes,
        // which leaves the cube map, the mode that all five reflection presets select.
        static constexpr std::string_view WaterMeshType =
            "InfiniteOcean: sized from the camera's far distance and tied to the camera. FiniteBox: a box of a chosen "
            "size. River: a mesh along splines; planar and screen-space reflections, dynamic waves and shoreline waves "
            "do not work on it, as its height varies. CustomMesh: any mesh; volumetric light, caustics and the "
            "underwater effect need a closed volume such as a box.";
        static constexpr std::string_view MeshQuality = "Detail of the mesh; tessellation is recommended instead.";
        static constexpr std::string_view UseTesselation = "Detail by distance; many triangles cost much.";
        // The mesh presets range from 1 at Ultra down to 0.15 at PotatoPC.
        static constexpr std::string_view TesselationFactor = "Amount of detail.";
        // One text for a limit that MeshPreset records twice, for example 2000 for the infinite
        // mesh and 150 for other meshes at Ultra.
        static constexpr std::string_view TesselationMaxDistance = "How far the detail reaches.";
        // Ends with saving, as the whole editing sequence comes first; the point count and spacing
        // are conditions for a clean mesh.
        static constexpr std::string_view RiverUsage =
            "Add a river, click the ground for its first point, Shift and click to add points, Ctrl and click to "
            "delete the selected one; the scale tool (R) sets the width. Use at least 3 points, roughly evenly spaced "
            "and without sharp bends (red crossings show artefacts), then save.";
        static constexpr std::string_view RiverSplineNormalOffset = "Height above the ground of a new point.";
        static constexpr std::string_view RiverSplineVertexCountBetweenPoints =
            "Detail of the grid between two points.";
        static constexpr std::string_view RiverDeleteAll = "Delete the selected river?";
    };

    // The two filtering texts differ in aim: one smooths normals against aliasing, the other keeps
    // distant normals detailed.
    struct Rendering
    {
        static constexpr std::string_view ThirdPartyFogWarnign =
            "The fog chosen here needs its fog package in the project and in the scene.";
        static constexpr std::string_view UseFiltering = "Smoother normals by averaging neighbours, against aliasing.";
        static constexpr std::string_view UseAnisotropicFiltering = "More detailed distant normals at almost no cost.";
        // The order is part of the meaning: the depth is written after transparent objects, for
        // effects that read the scene's depth later.
        static constexpr std::string_view DrawToPosteffectsDepth =
            "Writes the water's depth into the scene's depth after transparent objects, as depth of field needs.";
    };
};

} // namespace HVN
