// Baked models whose player names the frame: each vertex reads its place and its normal from the frame data, one row
// per frame and two texels per vertex. While blending, it mixes in the next state's frame.
#pragma shader Q7/BakedFrames
#pragma keywords ENABLE_SKIN_ANIM_BLENDING USE_SLERP_BLENDING
#pragma default _Color #FFFFFF

#pragma vertex
#pragma include actors/BakedPose.glslh

uniform vec4 _AnimationParams; // The next state's frame, the current clip's first row, the current frame, the next clip's first row.
uniform float _BlendParams;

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
    PlaceBakedVertex(position, normal);
}

#pragma fragment
void main() { Emit(vColor); }
