// The sea's surface: the vertices rise and sway with the waves of the two detail levels, and each pixel mixes the
// water's own colour with the sky that it mirrors, by the Fresnel term of its normal. The box below the surface, whose
// vertices are black, stays as it was built.
#pragma shader Ovalith/HVN/Water

// After the town, so that the water below the decks is never shaded.
#pragma queue 2400
#pragma cull off
// The colours that the weather sets for all waters have no defaults here, so that its values show through.
#pragma keywords USE_MULTIPLE_SIMULATIONS CUBEMAP_REFLECTION PURE_COLOR_REFLECTION DETAIL_LEVEL_1 DETAIL_LEVEL_2 RECEIVE_SHADOW REALTIME_WAVE
// The effects that a water has bound: the software renderer runs both sides of every branch, so a variant without them
// leaves them out instead of skipping them.
#pragma keywords FLOW_MAP WATER_RIPPLES FLUID_FOAM SHORE_WAVES
#pragma keywords FOAM_MASK CAMERA_OPAQUE_TEXTURE
// While the camera looks down on an endless sea, whose surface covers the box below it: the box is not drawn, and the
// pixels take the fog alone from the vertices.
#pragma keywords BOX_HIDDEN
// A Fresnel power that is a whole number up to 15, taken as a product of squarings: a software renderer spends on a
// power of a varying base some ten times what the product costs. The power's bits choose the squarings, so that the
// pixels multiply only those that it holds.
#pragma keywords WHOLE_FRESNEL_POWER FRESNEL_POWER_1 FRESNEL_POWER_2 FRESNEL_POWER_4 FRESNEL_POWER_8
#pragma default HV_Turbidity 0.25
#pragma default _ReflectionFresnel 5
#pragma default _ReflectionScale 2
#pragma default _ReflectionExposure 1
#pragma default HVN_SunMaxValue 3

uniform sampler2D HV_DispTex_LOD1;
uniform sampler2D HV_DispTex_LOD2;
uniform float HV_FFTDomainSize_LOD1;
uniform float HV_FFTDomainSize_LOD2;
uniform float HV_WaterFarDistance;

uniform sampler2D HV_NormTex_LOD2;
uniform sampler2D HV_FoamTex_LOD2;
uniform vec4 _FoamColor;

// The normals that the water reads are bytes, the live ones' too: a software renderer filters bytes several times
// faster than floats.
#ifdef REALTIME_WAVE
uniform sampler2D HV_PackedNormTex_LOD1;
uniform sampler2D HV_PackedNormTex_LOD2;
#define FINE_NORMALS HV_PackedNormTex_LOD1
#define COARSE_NORMALS HV_PackedNormTex_LOD2
#else
uniform sampler2D HV_NormTex_LOD1;
#define FINE_NORMALS HV_NormTex_LOD1
#define COARSE_NORMALS HV_NormTex_LOD2
#endif

// Normals in bytes: x, y and z from -1 to 1, the fold from 0 to 2.
vec4 DecodeBytes(vec4 stored)
{
    return vec4(stored.xyz * 2.0 - 1.0, stored.w * 2.0);
}

// Up the slope of a normal, so that the slopes of two levels add. One division serves both.
vec2 Slope(vec4 normal)
{
    return normal.xz * (1.0 / max(normal.y, 0.2));
}

#if defined(DETAIL_LEVEL_2) && !defined(FLOW_MAP)
// The coarse level's slope and foam change slowly over the surface: the vertices sample them, the pixels interpolate.
#define COARSE_LEVEL_BY_VERTEX
// xy: the slope; z: the foam, which only live waves bring.
#ifdef REALTIME_WAVE
VARYING vec3 vCoarse;
#else
VARYING vec2 vCoarse;
#endif
#endif

// How far from the camera the waves have faded out, as a share of the mesh's reach.
float WaveFade(vec3 worldPosition)
{
    float reach = max(HV_WaterFarDistance, 100.0);
    return 1.0 - smoothstep(0.05 * reach, 0.3 * reach, distance(worldPosition.xz, _CameraPosition.xz));
}

#ifdef CUBEMAP_REFLECTION
uniform samplerCube HVN_CubemapReflectionRT;
// The town's picture in the water, exposed, its colour already weighed by how much of it shows.
VARYING vec4 vMirror;
#endif

// Where the fine level's texture lies under the pixel, and in zw the coarse one's, unless the vertices sample that.
VARYING vec4 vDetailUv;
// Towards the camera. The direction changes little across a triangle of the sea, so the pixels take it as it comes.
VARYING vec3 vView;

// What the pixels need of the material and the light, worked out by the vertices: the software renderer fetches each
// uniform of a fragment shader lane by lane, which cost more than all the shading, while a flat varying is read once.
uniform vec4 HV_ShallowColor;
uniform vec4 HV_TurbidityColor;
uniform float HV_Turbidity;
uniform vec4 _ReflectionDayColor;
uniform float _ReflectionFresnel;
uniform float _ReflectionScale;
uniform float _ReflectionExposure;
uniform float HVN_SunStrength;
uniform float HVN_SunMaxValue;
uniform vec4 HVN_SpecularColor;
uniform vec4 HVN_AmbientColor;
// Towards the light.
flat VARYING vec3 vLight;
// 1 where the fine level has a domain, else 0.
flat VARYING float vHasFine;
// rgb: the mirrored sky at the horizon, exposed; a: the Fresnel power, or with a whole power, which the keywords hold,
// the least of the Fresnel term, scaled as `vZenith`'s a scales the rest.
flat VARYING vec4 vHorizon;
// rgb: what the mirrored sky overhead adds to the horizon's, exposed; a: half the reflection's scale, or with a whole
// power that times the share of the Fresnel term that grows with it.
flat VARYING vec4 vZenith;
// rgb: the light's glow in the mirrored sky, exposed; a: the most the sun's glint adds.
flat VARYING vec4 vGlow;
// rgb: the water's own colour in a trough, lit; a: the sun's strength.
flat VARYING vec4 vTrough;
// rgb: what a crest turned to the light adds to it; a: how strongly the foam's colour shows.
flat VARYING vec4 vCrest;
// rgb: the glint's colour; a: 1 where the coarse level has a domain, else 0.
flat VARYING vec4 vGlint;
flat VARYING vec3 vFoamColor;
#ifdef BOX_HIDDEN
// The fog's colour; how much of it lies over the water is the first of `vUv`.
flat VARYING vec3 vFogColor;
#else
// What becomes of the water's colour at last, under the fog and on the box below the surface, whose vertices are
// black: the colour times a, plus rgb. Both change slowly over the surface.
VARYING vec4 vLast;
#endif
// How the foam of the sea's effects is lit.
flat VARYING vec3 vFoamLight;

#pragma vertex

#ifdef CUBEMAP_REFLECTION
// How high the town's roofs stand above the sea, where the cube map's picture of it is looked for.
const float kTownHeight = 4.0;

// The cube map stands around the camera, high above the sea: the ray that calm water reflects is followed up to the
// height of the town's roofs, and the cube map looked up towards that point, so that the water by a building mirrors
// it. Its faces were drawn upright, which in a cube map's own layout is upside down: y is negated. The picture changes
// slowly over the surface, so the vertices look it up and the waves only break it up in the pixels.
vec4 MirroredTown(vec3 world)
{
    vec3 view = normalize(_CameraPosition - world);
    vec3 ray = vec3(-view.x, view.y, -view.z);
    float rise = max(abs(ray.y), 0.2);
    vec3 lookup = world + ray * (max(kTownHeight - world.y, 0.0) / rise) - _CameraPosition;
    vec4 town = textureLod(HVN_CubemapReflectionRT, vec3(lookup.x, -lookup.y, lookup.z), 0.0);
    return vec4(town.rgb * town.a, town.a);
}
#endif

// The sky that the sea mirrors: the haze at the horizon, a deeper blue overhead, and the light's own colour around it.
const vec3 kZenith = vec3(0.30, 0.56, 0.80);

void MaterialToPixels()
{
    float exposure = _ReflectionExposure;
    vLight = _LightDirection;
    vHasFine = HV_FFTDomainSize_LOD1 > 0.0 ? 1.0 : 0.0;
#ifdef PURE_COLOR_REFLECTION
    vHorizon = vec4(_ReflectionDayColor.rgb, _ReflectionFresnel);
#else
    vHorizon = vec4(_FogColor * exposure, _ReflectionFresnel);
#endif
    vZenith = vec4(kZenith * exposure - vHorizon.rgb, _ReflectionScale * 0.5);
#ifdef WHOLE_FRESNEL_POWER
    vHorizon.a = 0.02 * vZenith.a;
    vZenith.a *= 0.98;
#endif
    vGlow = vec4(_LightColor * 0.25 * exposure, min(HVN_SunMaxValue, 1.2));
    // The water's own colour, turbid blue in the troughs and lighter where a slope turns to the light: the mix of the
    // two colours by the crest, lit, taken apart into a part without the crest and one that grows with it.
    vec3 lit = HVN_AmbientColor.rgb + _LightColor * 0.55 * max(_LightDirection.y, 0.0);
    float clear = 1.0 - HV_Turbidity * 0.5;
    vec3 lighter = (HV_ShallowColor.rgb - HV_TurbidityColor.rgb) * lit;
    vTrough = vec4(HV_TurbidityColor.rgb * lit + lighter * (0.1 * clear), HVN_SunStrength);
    vCrest = vec4(lighter * (0.8 * clear), clamp(max(_FoamColor.r, max(_FoamColor.g, _FoamColor.b)), 0.0, 1.0));
    vGlint = vec4(HVN_SpecularColor.rgb * _LightColor, HV_FFTDomainSize_LOD2 > 0.0 ? 1.0 : 0.0);
    vFoamColor = _FoamColor.rgb;
    vFoamLight = HVN_AmbientColor.rgb + _LightColor * max(_LightDirection.y, 0.3);
}

// Bilinear on texels, as four-float textures need not filter. The texture repeats: the corner is wrapped in floats,
// which are exact for these sizes (a software renderer divides integers lane by lane), and its neighbours only step
// back over the last column or row.
vec3 SampleDisplacement(sampler2D displacement, vec2 uv)
{
    vec2 size = vec2(textureSize(displacement, 0));
    vec2 position = uv * size - 0.5;
    vec2 corner = floor(position);
    vec2 weight = position - corner;
    vec2 first = corner - size * floor(corner / size);
    vec2 next = first + 1.0;
    next -= size * vec2(greaterThanEqual(next, size));
    vec3 a = texelFetch(displacement, ivec2(first), 0).xyz;
    vec3 b = texelFetch(displacement, ivec2(next.x, first.y), 0).xyz;
    vec3 c = texelFetch(displacement, ivec2(first.x, next.y), 0).xyz;
    vec3 d = texelFetch(displacement, ivec2(next), 0).xyz;
    return mix(mix(a, b, weight.x), mix(c, d, weight.x), weight.y);
}

void main()
{
    vec3 world = (_ObjectToWorld * vec4(aPosition, 1.0)).xyz;
    vec3 offset = vec3(0.0);
#ifdef DETAIL_LEVEL_1
    if (HV_FFTDomainSize_LOD1 > 0.0) {
        offset += SampleDisplacement(HV_DispTex_LOD1, world.xz / HV_FFTDomainSize_LOD1);
    }
#endif
#ifdef DETAIL_LEVEL_2
    if (HV_FFTDomainSize_LOD2 > 0.0) {
        offset += SampleDisplacement(HV_DispTex_LOD2, world.xz / HV_FFTDomainSize_LOD2);
    }
#endif
    // The box below the surface is black, and keeps its shape.
    world += offset * aColor.r * WaveFade(world);
    // The fog and the fade of the waves change slowly over the surface: the pixels take them from the vertices.
    float fog = FogAmount(world);
#ifdef BOX_HIDDEN
    vFogColor = _FogColor;
#else
    vec3 deep = HV_TurbidityColor.rgb * 0.5;
    vLast = vec4(deep * (1.0 - aColor.r) * (1.0 - fog) + _FogColor * fog, aColor.r * (1.0 - fog));
#endif
    vUv = vec2(fog, WaveFade(world));
    vWorldPosition = world;
    vWorldNormal = vec3(0.0, 1.0, 0.0);
#ifdef COARSE_LEVEL_BY_VERTEX
#ifdef REALTIME_WAVE
    vCoarse = vec3(0.0);
#else
    vCoarse = vec2(0.0);
#endif
    if (HV_FFTDomainSize_LOD2 > 0.0) {
        vec2 uv = world.xz / HV_FFTDomainSize_LOD2;
        vCoarse.xy = Slope(DecodeBytes(textureLod(COARSE_NORMALS, uv, 0.0)));
#ifdef REALTIME_WAVE
        if (dot(_FoamColor.rgb, vec3(1.0)) > 0.0) {
            vCoarse.z = textureLod(HV_FoamTex_LOD2, uv, 0.0).r;
        }
#endif
    }
#endif
#ifdef CUBEMAP_REFLECTION
    vMirror = MirroredTown(world);
    vMirror.rgb *= _ReflectionExposure;
#endif
    vDetailUv.xy = HV_FFTDomainSize_LOD1 > 0.0 ? world.xz / HV_FFTDomainSize_LOD1 : vec2(0.0);
#ifdef COARSE_LEVEL_BY_VERTEX
    vDetailUv.zw = vec2(0.0);
#else
    vDetailUv.zw = HV_FFTDomainSize_LOD2 > 0.0 ? world.xz / HV_FFTDomainSize_LOD2 : vec2(0.0);
#endif
    vView = normalize(_CameraPosition - world);
    MaterialToPixels();
    gl_Position = _WorldToClip * vec4(world, 1.0);
#ifdef BOX_HIDDEN
    // All of the box's corners go to one point outside the view, and its triangles are dropped.
    if (aColor.r < 0.5) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    }
#endif
}

#pragma fragment
uniform float HV_WindSpeed;
uniform sampler2D HV_DynamicWavesNormal;
uniform float HV_DynamicWavesAreaSize;
uniform vec4 HV_DynamicWavesWorldPos;
uniform sampler2D HV_BakedWaves1_UV_Angle_Alpha;
uniform sampler2D HV_BakedWaves2_UV_Angle_Alpha;
uniform sampler2D HV_BakedWaves1_TimeOffset_Scale;
uniform sampler2D HV_BakedWaves2_TimeOffset_Scale;
uniform vec4 HV_ShorelineAreaPos;
uniform float HV_WavesMapSize;
uniform float HV_GlobalTimeOffsetMultiplier;
uniform float HV_GlobalTimeSpeedMultiplier;
#pragma include water/FlowMap.glslh
uniform sampler2D HV_FluidsFoam_Lod0;
uniform vec4 HV_FluidsMapWorldPosition_lod0;
uniform float HV_FluidsMapAreaSize_lod0;
uniform sampler2D HV_FoamCompositionMask;
uniform float _MaskSize;
uniform vec4 HV_WaterPosition;
uniform sampler2D _CameraOpaqueTexture;
uniform vec4 _CameraOpaqueTexture_RTHandleScale;
uniform float HVN_RefractionSimpleStrength;

// A texture carried along by the flow: two copies drift with it, each starting over while the other shows, so that
// the surface moves downstream without stretching.
vec4 SampleFlowing(sampler2D source, vec2 uv, vec2 flow, float domain)
{
    if (dot(flow, flow) < 1e-6) {
        return texture(source, uv);
    }
    float phase = fract(_Time * 0.3);
    float other = fract(phase + 0.5);
    vec2 reach = flow * 3.0 / max(domain, 1.0);
    vec4 first = texture(source, uv - reach * phase);
    vec4 second = texture(source, uv + vec2(0.37, 0.21) - reach * other);
    return mix(first, second, abs(phase * 2.0 - 1.0));
}

// The foam of one map of baked shore waves. A wave's v runs from its shore side (0) out to sea (1); once a cycle its
// crest rolls in from the sea, breaks halfway and leaves foam on its seaward side, which thins out again. Its ends
// taper, and the crest line wavers along the wave. `slope` gains the crest's tilt along the wave's heading.
float ShoreFoam(sampler2D waves, sampler2D timing, vec2 uv, inout vec2 slope)
{
    vec4 wave = texture(waves, uv);
    if (wave.a <= 0.001) {
        return 0.0;
    }
    vec4 data = texture(timing, uv);
    float cycle = fract((_Time * HV_GlobalTimeSpeedMultiplier + data.x * HV_GlobalTimeOffsetMultiplier) / 6.0);
    float crestAt = 1.0 - cycle + 0.025 * sin(wave.x * 19.0 + cycle * 5.0) + 0.015 * sin(wave.x * 47.0);
    float behind = wave.y - crestAt;
    float crest = 1.0 - smoothstep(0.0, 0.05, abs(behind));
    float trail = behind > 0.0 ? exp(-behind * 7.0) * 0.6 * (0.7 + 0.3 * sin(wave.x * 61.0 + wave.y * 23.0)) : 0.0;
    float breaking = smoothstep(0.25, 0.55, cycle) * (1.0 - smoothstep(0.85, 1.0, cycle));
    float ends = smoothstep(0.0, 0.2, wave.x) * (1.0 - smoothstep(0.8, 1.0, wave.x));
    float strength = wave.a * clamp(data.y, 0.0, 1.5) * breaking * ends;
    float heading = wave.z * 6.2831853;
    slope += vec2(sin(heading), cos(heading)) * crest * strength * 0.5;
    return (crest + trail) * strength;
}



// The least cosine towards the sun that the sky's glow and the sheen take, and the least sheen whose 16th power is the
// glint: the smallest powers of both stay normal floats.
const float kLeastToSun = 0.1;
const float kLeastSheenForGlint = 0.034;

// How much of the town's picture the water shows beside it, and how steep a wave breaks it up.
const float kTownMirror = 0.45;
const float kMirrorBreakup = 0.8;

// The sky that the sea mirrors, as the vertices exposed it, along a ray that rises by `rise`, which is never below 0;
// `glow` is the light's glow around it in that direction.
vec3 Sky(float rise, float glow)
{
#ifdef PURE_COLOR_REFLECTION
    return vHorizon.rgb;
#else
    float height = min(rise, 1.0);
    vec3 sky = vHorizon.rgb + vZenith.rgb * sqrt(height);
    return sky + vGlow.rgb * glow;
#endif
}

void main()
{
    vec2 slope = vec2(0.0);
    float fold = 1.0;
    float foam = 0.0;
    float fade = vUv.y;
    // Far away the ripples are smaller than a pixel: the sea there is as smooth as it looks. Near, the slopes are drawn
    // steeper than they are, so that a calm sea still shows its waves from the height of the city's camera. Each
    // level's slope is scaled as it is taken, so that the fine level's, which comes last, adds in one step.
    float steepen = mix(0.25, 2.6, fade);
#ifdef FLOW_MAP
    vec2 flow = FlowMapAt(vWorldPosition.xz);
#endif
    // The foam of the shore's waves and of the river's fluid, white whatever the wind.
    float effectsFoam = 0.0;
#ifdef DETAIL_LEVEL_1
    // A slot without a domain adds nothing. The texture is sampled either way, since the software renderer would run
    // a branch's body for every pixel all the same.
    // The bytes as they are stored: the slope that they make is the same in their own terms, x and z over y each less
    // a half, and the fold is twice the fourth.
#ifdef FLOW_MAP
    vec4 fine = SampleFlowing(FINE_NORMALS, vDetailUv.xy, flow, HV_FFTDomainSize_LOD1);
#else
    // From the first level alone: from the city's camera a texel of the fine level covers several pixels, and a
    // software renderer spends more on choosing and blending two levels than on the sample itself.
    vec4 fine = textureLod(FINE_NORMALS, vDetailUv.xy, 0.0);
#endif
    fold = min(fold, vHasFine > 0.5 ? fine.w * 2.0 : 1.0);
#endif
#ifdef COARSE_LEVEL_BY_VERTEX
    slope = vCoarse.xy * steepen;
#ifdef REALTIME_WAVE
    foam = vCoarse.z;
#endif
#elif defined(DETAIL_LEVEL_2)
    if (vGlint.a > 0.5) {
#ifdef FLOW_MAP
        vec4 normal = DecodeBytes(SampleFlowing(COARSE_NORMALS, vDetailUv.zw, flow, HV_FFTDomainSize_LOD2));
#else
        vec4 normal = DecodeBytes(texture(COARSE_NORMALS, vDetailUv.zw));
#endif
        slope = Slope(normal) * steepen;
#ifdef REALTIME_WAVE
        // Pre-baked waves bring no foam texture: their foam comes from the fold alone.
        if (dot(vFoamColor, vec3(1.0)) > 0.0) {
            foam = texture(HV_FoamTex_LOD2, vDetailUv.zw).r;
        }
#endif
    }
#endif
#ifdef DETAIL_LEVEL_1
    // Up the fine level's slope, as `Slope` takes it, with the weight of its slot in the same division.
    slope += (fine.xz - 0.5) * (vHasFine * steepen / max(fine.y - 0.5, 0.1));
#endif
    // The ripples of objects that move through the water, over the square that follows the camera.
#ifdef WATER_RIPPLES
    if (HV_DynamicWavesAreaSize > 0.0) {
        vec2 area = (vWorldPosition.xz - HV_DynamicWavesWorldPos.xz) / HV_DynamicWavesAreaSize + 0.5;
        if (all(greaterThan(area, vec2(0.0))) && all(lessThan(area, vec2(1.0)))) {
            slope += texture(HV_DynamicWavesNormal, area).rg;
        }
    }
#endif
    // The fluid's foam, over the fine level's area ahead of the camera.
#ifdef FLUID_FOAM
    if (HV_FluidsMapAreaSize_lod0 > 0.0) {
        vec2 fluid = (vWorldPosition.xz - HV_FluidsMapWorldPosition_lod0.xz) / HV_FluidsMapAreaSize_lod0 + 0.5;
        if (all(greaterThan(fluid, vec2(0.0))) && all(lessThan(fluid, vec2(1.0)))) {
            effectsFoam += texture(HV_FluidsFoam_Lod0, fluid).r * 0.8;
        }
    }
#endif
    // The baked waves along the shores, over their square area.
#ifdef SHORE_WAVES
    if (HV_WavesMapSize > 0.0) {
        vec2 shore = (vWorldPosition.xz - HV_ShorelineAreaPos.xz) / HV_WavesMapSize + 0.5;
        if (all(greaterThan(shore, vec2(0.0))) && all(lessThan(shore, vec2(1.0)))) {
            effectsFoam += ShoreFoam(HV_BakedWaves1_UV_Angle_Alpha, HV_BakedWaves1_TimeOffset_Scale, shore, slope);
            effectsFoam += ShoreFoam(HV_BakedWaves2_UV_Angle_Alpha, HV_BakedWaves2_TimeOffset_Scale, shore, slope);
        }
    }
#endif
    // The foam that objects stamp into the water's mask, over its square around the water's own position.
#ifdef FOAM_MASK
    if (_MaskSize > 0.0) {
        vec2 masked = (vWorldPosition.xz - HV_WaterPosition.xz) / _MaskSize + 0.5;
        if (all(greaterThan(masked, vec2(0.0))) && all(lessThan(masked, vec2(1.0)))) {
            effectsFoam += texture(HV_FoamCompositionMask, masked).r;
        }
    }
#endif
    // The normal, and how the view meets it. Even from above the sea mirrors a little of the sky, which lets every
    // wave show.
    // The normal is (-slope.x, 1, -slope.y) over its length. What the shading needs of it is taken from the slope
    // itself: the mirrored ray's rise and its cosine with the light need only the inverse of the squared length, and
    // the processor works them out while it takes the root for the rest.
    float steepness = dot(slope, slope);
    float inverseSquared = 1.0 / (1.0 + steepness);
    float inverseLength = sqrt(inverseSquared);
    vec3 view = vView;
    float viewAlong = view.y - dot(slope, view.xz);
    float towards = viewAlong * inverseLength;
    float away = 1.0 - clamp(towards, 0.0, 1.0);
#ifdef WHOLE_FRESNEL_POWER
    float away2 = away * away;
    float away4 = away2 * away2;
    float power = 1.0;
#ifdef FRESNEL_POWER_1
    power *= away;
#endif
#ifdef FRESNEL_POWER_2
    power *= away2;
#endif
#ifdef FRESNEL_POWER_4
    power *= away4;
#endif
#ifdef FRESNEL_POWER_8
    power *= away4 * away4;
#endif
    float fresnel = clamp(vHorizon.a + vZenith.a * power, 0.06, 1.0);
#else
    float fresnel = clamp((0.02 + 0.98 * pow(away, vHorizon.a)) * vZenith.a, 0.06, 1.0);
#endif

    // The ray that the surface mirrors, 2 (normal . view) normal - view, turned upwards: `along` is twice its part
    // along the normal's unnormalized direction, `ray` its rise before the turn.
    float along = 2.0 * viewAlong * inverseSquared;
    float ray = along - view.y;
    float rise = abs(ray);
    // The light in the mirrored sky and on the crests, powers of one cosine by squaring: the 8th for the glow around
    // it, the 32nd for a broad sheen on the crests that face it, the 512th for a sharp glint. Each power stops above
    // the denormal floats, whose products the processor works out many times slower than those of normal ones: the
    // glow never falls below 1e-8 and the glint below 1e-23, far under what a pixel shows.
    // Its cosine with the light, the turn upwards included.
    float lightAlong = vLight.y - dot(slope, vLight.xz);
    float toSun = max(along * lightAlong - dot(view, vLight) + (rise - ray) * vLight.y, kLeastToSun);
    float glow = toSun * toSun;
    glow *= glow;
    glow *= glow;
    float sheen = glow * glow;
    sheen *= sheen;
    float glint = max(sheen, kLeastSheenForGlint);
    glint *= glint;
    glint *= glint;
    glint *= glint;
    glint *= glint;
    vec3 sky = Sky(rise, glow);

    // The water's own colour: turbid blue in the troughs, lighter where a slope turns to the light.
    float crest = clamp(0.5 + 4.0 * inverseLength * dot(slope, vLight.xz), 0.0, 1.0);
    vec3 body = vTrough.rgb + vCrest.rgb * crest;

#ifdef CAMERA_OPAQUE_TEXTURE
    // What lies under the surface, from the copy of the picture drawn before the water, bent by the waves.
    vec2 scale = _CameraOpaqueTexture_RTHandleScale.x > 0.0 ? _CameraOpaqueTexture_RTHandleScale.xy : vec2(1.0);
    vec4 clip = _WorldToClip * vec4(vWorldPosition, 1.0);
    vec2 below = clip.xy / clip.w * 0.5 + 0.5;
    below = clamp(below + slope * HVN_RefractionSimpleStrength * 0.25, vec2(0.001), vec2(0.999)) * scale;
    vec3 seen = texture(_CameraOpaqueTexture, below).rgb;
    body = mix(body, seen * mix(vec3(1.0), HV_ShallowColor.rgb * 1.4, 0.3), 0.75 * (1.0 - HV_Turbidity * 0.5));
#endif

    // The colour is laid on in steps: the sky over the body by the Fresnel term, with the town's picture in it; the
    // town's picture once more; the sun's glint; the foam; the foam of the sea's effects; at last the fog and the box's
    // colour. Each step mixes what came before with something new, so the colour is a sum of the body, the sky, the
    // town's picture and the glint, each weighed by what the later steps leave of it, plus what those steps lay on.
    // Taken so, the weights are worked out side by side and the colour waits only for the last of them.
    float foamAmount = clamp(foam + (1.0 - fold) * 0.5, 0.0, 1.0) * fade * vCrest.a;
    float effectsAmount = clamp(effectsFoam, 0.0, 1.0) * fade;
    vec3 effectsColor = vec3(0.93, 0.96, 0.98) * min(vFoamLight, vec3(1.0));
#ifdef BOX_HIDDEN
    float lastKept = 1.0 - vUv.x;
    vec3 lastAdded = vFogColor * vUv.x;
#else
    float lastKept = vLast.a;
    vec3 lastAdded = vLast.rgb;
#endif
    // What the foam, the effects' foam and the fog leave of the colour before them.
    float kept = lastKept * (1.0 - foamAmount) * (1.0 - effectsAmount);
    vec3 laidOn = (vFoamColor * (foamAmount * (1.0 - effectsAmount)) + effectsColor * effectsAmount) * lastKept +
                  lastAdded;
#ifdef CUBEMAP_REFLECTION
    // Where the cube map shows nothing the water keeps its own sky; steep waves break the town's picture up. It
    // replaces the sky by how much of it shows, and from the height of the city's camera the Fresnel term alone would
    // let the water mirror almost nothing: it is laid on the colour once more, fading towards the distance with the
    // waves. The picture comes weighed by how much of it shows, which spares a division.
    float breakup = clamp(1.0 - sqrt(steepness) * kMirrorBreakup, 0.0, 1.0);
    float shown = vMirror.a * breakup;
    float laid = kTownMirror * fade;
    float beforeTown = kept * (1.0 - shown * laid);
    float skyWeight = beforeTown * fresnel * (1.0 - shown);
    float townWeight = kept * breakup * (fresnel * (1.0 - shown * laid) + laid);
    vec3 mirrored = sky * skyWeight + vMirror.rgb * townWeight;
#else
    float beforeTown = kept;
    vec3 mirrored = sky * (beforeTown * fresnel);
#endif
    float sun = (1.5 * glint + 0.12 * sheen) * vTrough.a;
    vec3 color = (body * (beforeTown * (1.0 - fresnel)) + laidOn) + mirrored;
    color += vGlint.rgb * (kept * min(sun, vGlow.a));

    Emit(vec4(color, 1.0));
}
