// The fluid around the camera, one level at a time. Pass 0 advects the level's flow (x and z in r and g, foam in b)
// back along itself, scrolled with the area as it follows the camera; the flow eases towards the water's flow map,
// stops on ground that the depth image shows above the water, starts from the pre-baked state for the first steps, and
// near the rim takes the coarser level's flow. Foam grows where the flow turns or squeezes and fades as it drifts; the
// second output is the foam alone. Pass 1 packs a state for storage.
#pragma shader Hidden/Ovalith/HVN/FluidSimulation
#pragma cull off
#pragma ztest always
#pragma zwrite off
#pragma keywords CAN_USE_NEXT_LOD HV_FLUIDS_PREBAKE_SIM

#pragma pass ADVANCE 0
#pragma pass STORE 1

#pragma fragment
layout(location = 1) out vec4 oColor1;
#pragma include water/FlowMap.glslh

uniform sampler2D _MainTex;
uniform sampler2D _FluidsNextLod;
uniform sampler2D HV_FluidsPrebaked;
uniform sampler2D HV_FluidsDepthTex;
uniform float HV_FluidsRequiredReadPrebakedSim;
uniform float HV_FluidsVelocityAreaScale;
uniform vec4 HV_FluidsMapWorldPosition_lod1;
uniform float HV_FluidsMapAreaSize_lod1;
uniform float HV_FluidsDepthOrthoSize;
uniform vec4 HV_FluidsDepth_Near_Far_Dist;
uniform vec4 HV_FluidsDepthPos;
uniform float _FlowSpeed;
uniform float _AreaSize;
uniform float _FoamTexelOffset;
uniform vec4 _CurrentPositionOffset;
uniform vec4 _CurrentFluidMapWorldPos;

vec4 State(vec2 uv)
{
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0)))) {
        return vec4(0.0, 0.0, 0.0, 1.0);
    }
    return texture(_MainTex, uv);
}

// Whether the ground at a world point stands above the water's level, from the top-down depth image.
bool OnGround(vec2 world)
{
    if (HV_FluidsDepthOrthoSize <= 0.0) {
        return false;
    }
    vec2 uv = (world - HV_FluidsDepthPos.xz) / HV_FluidsDepthOrthoSize + 0.5;
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0)))) {
        return false;
    }
    float depth = texture(HV_FluidsDepthTex, uv).r;
    float below = HV_FluidsDepth_Near_Far_Dist.x + depth * HV_FluidsDepth_Near_Far_Dist.z;
    return below < 0.0;
}

void main()
{
#ifdef PASS_ADVANCE
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec2 world = _CurrentFluidMapWorldPos.xz + (vUv - 0.5) * _AreaSize;
    vec2 scrolled = vUv + _CurrentPositionOffset.xz;
    vec2 velocity = State(scrolled).rg;
    // Back along the flow, by the share of the area that it covers in one step.
    vec2 back = velocity * _FlowSpeed * HV_FluidsVelocityAreaScale * 0.006;
    vec4 moved = State(scrolled - back);
    vec2 flow = mix(moved.rg, FlowMapAt(world) * 2.0, 0.08);
    float foam = moved.b * 0.985;

    // Foam rises where neighbours part or meet, and where the flow turns.
    vec2 dx = vec2(texel.x * max(_FoamTexelOffset, 1.0), 0.0);
    vec2 dy = vec2(0.0, texel.y * max(_FoamTexelOffset, 1.0));
    vec2 l = State(scrolled - dx).rg;
    vec2 r = State(scrolled + dx).rg;
    vec2 d = State(scrolled - dy).rg;
    vec2 u = State(scrolled + dy).rg;
    float divergence = (r.x - l.x) + (u.y - d.y);
    float curl = (r.y - l.y) - (u.x - d.x);
    foam = clamp(foam + (abs(divergence) + abs(curl)) * 0.15, 0.0, 1.0);

    if (HV_FluidsRequiredReadPrebakedSim > 0.5) {
        vec4 prebaked = texture(HV_FluidsPrebaked, vUv);
        flow = prebaked.rg * 2.0 - 1.0;
        foam = prebaked.b;
    }
#ifdef CAN_USE_NEXT_LOD
    vec2 coarseUv = (world - HV_FluidsMapWorldPosition_lod1.xz) / max(HV_FluidsMapAreaSize_lod1, 1.0) + 0.5;
    vec4 coarse = texture(_FluidsNextLod, coarseUv);
    vec2 rim = min(vUv, 1.0 - vUv);
    float inner = smoothstep(0.0, 0.1, min(rim.x, rim.y));
    flow = mix(coarse.rg, flow, inner);
    foam = mix(coarse.b, foam, inner);
#endif
    if (OnGround(world)) {
        flow = vec2(0.0);
        foam = 0.0;
    }
    Emit(vec4(clamp(flow, -4.0, 4.0), foam, 1.0));
    oColor1 = vec4(foam, foam, foam, 1.0);
#else
    vec4 state = texture(_MainTex, vUv);
    Emit(vec4(clamp(state.rg * 0.5 + 0.5, 0.0, 1.0), state.b, 1.0));
#endif
}
