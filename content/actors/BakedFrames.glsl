// Baked models whose player names the frame: each vertex reads its place and its normal from the frame data, one row
// per frame and two texels per vertex. While blending, it mixes in the next state's frame.
#pragma shader Q7/BakedFrames
#pragma keywords ENABLE_SKIN_ANIM_BLENDING USE_SLERP_BLENDING
#pragma default _Color #FFFFFF

#pragma vertex
uniform sampler2D _AnimTex;
uniform vec4 _AnimationParams; // The next state's frame, the current clip's first row, the current frame, the next clip's first row.
uniform float _BlendParams;
uniform vec4 _BoundMin;
uniform vec4 _BoundRange;
uniform vec4 _Color;

void Fetch(int row, out vec3 position, out vec3 normal)
{
    int column = 2 * gl_VertexID;
    position = _BoundMin.xyz + texelFetch(_AnimTex, ivec2(column, row), 0).xyz * _BoundRange.xyz;
    normal = texelFetch(_AnimTex, ivec2(column + 1, row), 0).xyz;
}

void main()
{
    vec3 position;
    vec3 normal;
    Fetch(int(_AnimationParams.y + _AnimationParams.z + 0.5), position, normal);
#ifdef ENABLE_SKIN_ANIM_BLENDING
    vec3 nextPosition;
    vec3 nextNormal;
    Fetch(int(_AnimationParams.w + _AnimationParams.x + 0.5), nextPosition, nextNormal);
    position = mix(position, nextPosition, _BlendParams);
#ifdef USE_SLERP_BLENDING
    normal = normalize(mix(normal, nextNormal, _BlendParams) + 1e-5);
#else
    normal = mix(normal, nextNormal, _BlendParams);
#endif
#endif
    vWorldPosition = (_ObjectToWorld * vec4(position, 1.0)).xyz;
    vWorldNormal = NormalToWorld(normal + 1e-6);
    vUv = aUv;
    gl_Position = _WorldToClip * vec4(vWorldPosition, 1.0);
    vec3 light = _AmbientColor * 1.05 + _LightColor * 0.56 * max(dot(vWorldNormal, _LightDirection), 0.0);
    vColor = vec4(mix(aColor.rgb * _Color.rgb * light, _FogColor, FogAmount(vWorldPosition)), 1.0);
}

#pragma fragment
void main() { Emit(vColor); }
