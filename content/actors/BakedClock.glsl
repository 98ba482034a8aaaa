// Baked models that follow the global clock: the player writes a clip's window of time once, at each change of
// state, and the frame follows from `_AnimGlobalTime` here. A one-shot clip's window closes just before its end, so
// that it holds its last frame.
#pragma shader Q7/BakedClock
#pragma default _Color #FFFFFF

#pragma vertex
#pragma include actors/BakedPose.glslh

uniform float _AnimGlobalTime;
uniform vec4 _AnimationData; // The start, the end, the clip's length, its share of the rows.
uniform float _AnimSampleOffset; // Where the clip's rows begin, as a share of all rows.

void main()
{
    float rows = float(textureSize(_AnimTex, 0).y);
    float laps = min(_AnimGlobalTime - _AnimationData.x, _AnimationData.y - _AnimationData.x) / max(_AnimationData.z, 1e-5);
    int frames = max(int(_AnimationData.w * rows + 0.5), 1);
    int frame = clamp(int(fract(laps) * float(frames)), 0, frames - 1);
    ivec2 at = ivec2(2 * gl_VertexID, int(_AnimSampleOffset * rows + 0.5) + frame);
    vec3 position = _BoundMin.xyz + texelFetch(_AnimTex, at, 0).xyz * _BoundRange.xyz;
    vec3 normal = texelFetch(_AnimTex, at + ivec2(1, 0), 0).xyz;
    PlaceBakedVertex(position, normal);
}

#pragma fragment
void main() { Emit(vColor); }
