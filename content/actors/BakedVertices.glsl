// Baked models whose player gives a place across the rows of all clips: the vertex is interpolated between the two
// rows around it, and while blending mixed with the next state's place.
#pragma shader Q7/BakedVertices
#pragma keywords ENABLE_SKIN_ANIM_BLENDING
#pragma default _Color #FFFFFF

#pragma vertex
#pragma include actors/BakedPose.glslh

uniform vec4 _AnimationParams; // The vertex count, the current place, the next state's place, 0.
uniform float _BlendParams;

void Fetch(float place, out vec3 position, out vec3 normal)
{
    float rows = float(textureSize(_AnimTex, 0).y);
    float row = place * rows;
    float below = floor(row + 0.001);
    float share = clamp(row - below, 0.0, 1.0);
    ivec2 at = ivec2(2 * gl_VertexID, int(below));
    ivec2 after = ivec2(at.x, min(at.y + (share > 0.001 ? 1 : 0), int(rows) - 1));
    vec3 stored = mix(texelFetch(_AnimTex, at, 0).xyz, texelFetch(_AnimTex, after, 0).xyz, share);
    position = _BoundMin.xyz + stored * _BoundRange.xyz;
    normal = mix(texelFetch(_AnimTex, at + ivec2(1, 0), 0).xyz, texelFetch(_AnimTex, after + ivec2(1, 0), 0).xyz, share);
}

void main()
{
    vec3 position;
    vec3 normal;
    Fetch(_AnimationParams.y, position, normal);
#ifdef ENABLE_SKIN_ANIM_BLENDING
    vec3 nextPosition;
    vec3 nextNormal;
    Fetch(_AnimationParams.z, nextPosition, nextNormal);
    position = mix(position, nextPosition, _BlendParams);
    normal = mix(normal, nextNormal, _BlendParams);
#endif
    PlaceBakedVertex(position, normal);
}

#pragma fragment
void main() { Emit(vColor); }
