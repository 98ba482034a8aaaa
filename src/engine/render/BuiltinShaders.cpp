#include "engine/render/BuiltinShaders.h"

#include "engine/render/Shader.h"

namespace engine::BuiltinShaders {

// Both stages compile this text: VERTEX turns the varyings into outputs or inputs, so the two
// lists cannot drift apart. FogAmount with a range of (10, 0.05) gives 0.5 at distance 20 and 1
// from 30 on. The instanced matrix fills attribute locations 7 to 10, one for each column.
const char* const kPrelude = R"glsl(
precision highp float;
precision highp int;
precision highp sampler2D;

uniform mat4 _WorldToClip;
uniform vec3 _CameraPosition;
uniform float _Time;
uniform vec3 _LightDirection; // Towards the light.
uniform vec3 _LightColor;
uniform vec3 _AmbientColor;
uniform vec3 _FogColor;
uniform vec2 _FogRange; // Where it starts, and 1 / its depth; 0 with no fog.
uniform float _ShadowDistance; // How far from the camera shadows are drawn; 0 at any distance.

#ifdef VERTEX
#define VARYING out
#else
#define VARYING in
#endif

VARYING vec4 vColor;
VARYING vec2 vUv;
VARYING vec3 vWorldPosition;
VARYING vec3 vWorldNormal;

float FogAmount(vec3 worldPosition)
{
    return clamp((distance(worldPosition, _CameraPosition) - _FogRange.x) * _FogRange.y, 0.0, 1.0);
}

#ifdef VERTEX

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec2 aUv1;
layout(location = 5) in vec2 aUv2;
layout(location = 6) in vec2 aUv3;
#ifdef INSTANCED
layout(location = 7) in mat4 _ObjectToWorld;
#else
uniform mat4 _ObjectToWorld;
#endif

vec3 NormalToWorld(vec3 normal)
{
    // Dividing by the squared scale undoes a stretch without inverting the matrix.
    mat3 basis = mat3(_ObjectToWorld);
    vec3 squaredScale = vec3(dot(basis[0], basis[0]), dot(basis[1], basis[1]), dot(basis[2], basis[2]));
    return normalize(basis * (normal / max(squaredScale, 1e-12)));
}

void StandardVertex(vec3 position)
{
    vColor = aColor;
    vUv = aUv;
    vWorldPosition = (_ObjectToWorld * vec4(position, 1.0)).xyz;
    vWorldNormal = NormalToWorld(aNormal);
    gl_Position = _WorldToClip * vec4(vWorldPosition, 1.0);
}

#else

layout(location = 0) out vec4 oColor;

// Writes the pixel, unless it is a transparent part of a UI mask.
void Emit(vec4 color)
{
#ifdef ALPHA_CLIP
    if (color.a < 0.001) {
        discard;
    }
#endif
    oColor = color;
}

#endif
)glsl";

const char* const kStandardVertex = "void main() { StandardVertex(aPosition); }\n";

namespace {

constexpr const char* kTinted = R"glsl(
#pragma default _Color #FFFFFF
#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() { Emit(texture(_MainTex, vUv) * vColor * _Color); }
)glsl";

constexpr const char* kSeeThrough = R"glsl(
#pragma queue 3000
#pragma cull off
#pragma zwrite off
)glsl";

constexpr const char* kError = R"glsl(
#pragma cull off
#pragma fragment
void main() { Emit(vec4(1.0, 0.0, 1.0, 1.0)); }
)glsl";

// Passes the depth test everywhere and writes no depth, so a copy covers its target whatever the
// depth buffer holds and leaves that buffer as it was.
constexpr const char* kCopy = R"glsl(
#pragma cull off
#pragma ztest always
#pragma zwrite off
#pragma fragment
uniform sampler2D _MainTex;
void main() { Emit(texture(_MainTex, vUv)); }
)glsl";

std::string Named(std::string_view name, const std::string& text)
{
    return "#pragma shader " + std::string(name) + "\n" + text;
}

std::string Blended(std::string_view name, const std::string& mode)
{
    return Named(name, "#pragma blend " + mode + kSeeThrough + kTinted);
}

} // namespace

// The four alpha entries differ only in their names.
std::vector<std::string> Sources()
{
    return {Named(kErrorName, kError),
            Named(kCopyName, kCopy),
            Named(Shader::kUnlit, kTinted),
            Blended(Shader::kUnlitTransparent, "alpha"),
            Blended(Shader::kUi, "alpha"),
            Blended(Shader::kSprite, "alpha"),
            Blended(Shader::kParticleAlpha, "alpha"),
            Blended(Shader::kParticleAdditive, "additive")};
}

} // namespace engine::BuiltinShaders
