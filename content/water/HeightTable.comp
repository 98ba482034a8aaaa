// Turns a target of heights into the table that the read-back answers queries from: per texel, row after row, the
// height and the normal of the surface there.
#pragma compute Common/FFT/ComputeFFT_Height

#pragma kernel HeightToTable
layout(local_size_x = 8, local_size_y = 8) in;
uniform sampler2D RawHeightDataTex;
uniform float RawHeightDataSize;
uniform float HV_FFT_DomainScale;
layout(std430, binding = 0) buffer RawHeightData
{
    float values[];
};

float Height(ivec2 texel, int size)
{
    return texelFetch(RawHeightDataTex, (texel + size) % size, 0).r;
}

void main()
{
    int size = int(RawHeightDataSize);
    ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
    if (texel.x >= size || texel.y >= size) {
        return;
    }
    float cell = HV_FFT_DomainScale / float(size);
    float alongX = Height(texel + ivec2(1, 0), size) - Height(texel - ivec2(1, 0), size);
    float alongZ = Height(texel + ivec2(0, 1), size) - Height(texel - ivec2(0, 1), size);
    vec3 normal = normalize(vec3(-alongX / (2.0 * cell), 1.0, -alongZ / (2.0 * cell)));
    int index = (texel.y * size + texel.x) * 4;
    values[index] = Height(texel, size);
    values[index + 1] = normal.x;
    values[index + 2] = normal.y;
    values[index + 3] = normal.z;
}
