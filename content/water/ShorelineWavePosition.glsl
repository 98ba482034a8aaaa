// Draws each baked shore wave, a turned and scaled quad, into two maps of the shore's square area at once: the wave's
// own coordinates, its heading and its coverage into the first, its time offset and height into the second.
#pragma shader Hidden/Ovalith/HVN/ShorelineWavePosition
#pragma cull off
#pragma ztest always
#pragma zwrite off

uniform vec4 HV_ShorelineAreaPos;
uniform float HV_ShorelineAreaSize;

VARYING vec2 vBorder;
VARYING vec2 vHeightTime;
VARYING float vHeading;

#pragma vertex
void main()
{
    vec2 area = (aPosition.xz - HV_ShorelineAreaPos.xz) / (max(HV_ShorelineAreaSize, 1.0) * 0.5);
    vUv = aUv;
    vBorder = aUv1;
    vHeightTime = aUv2;
    vHeading = aUv3.x;
    gl_Position = vec4(area, 0.0, 1.0);
}

#pragma fragment
layout(location = 1) out vec4 oColor1;

void main()
{
    // The coverage fades out over the outermost texel, whose share of the wave the border holds.
    vec2 edge = min(vUv, 1.0 - vUv) / max(vBorder, vec2(1e-4));
    float alpha = clamp(min(edge.x, edge.y), 0.0, 1.0);
    Emit(vec4(vUv, vHeading, alpha));
    oColor1 = vec4(vHeightTime.y, vHeightTime.x, 0.0, alpha);
}
