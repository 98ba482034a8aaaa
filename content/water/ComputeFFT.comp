// The inverse FFT of the wave spectra, in two passes: along the rows, then along the columns, each line in one work
// group through shared memory. Each size has its pair of kernels, in the order 32, 64, 128, 256, 512. The butterfly
// table holds per stage and texel the twiddle factor of the forward transform; its conjugate makes the inverse one.
#pragma compute Common/FFT/ComputeFFT_GPU

uniform sampler2D inputH;
uniform sampler2D inputX;
uniform sampler2D inputZ;
uniform sampler2D inputButterfly;

// How far the crests are drawn sideways.
const float kChoppiness = 0.9;

vec2 Multiply(vec2 a, vec2 b)
{
    return vec2(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x);
}

#define TRANSFORM_LINE(SIZE, LOG)                                                                                     \
    shared vec2 sharedH[2][SIZE];                                                                                     \
    shared vec2 sharedX[2][SIZE];                                                                                     \
    shared vec2 sharedZ[2][SIZE];                                                                                     \
    int TransformLine(int index, ivec2 line)                                                                          \
    {                                                                                                                 \
        int source = int(bitfieldReverse(uint(index)) >> uint(32 - LOG));                                           \
        ivec2 from = line.x < 0 ? ivec2(source, line.y) : ivec2(line.x, source);                                     \
        sharedH[0][index] = texelFetch(inputH, from, 0).xy;                                                           \
        sharedX[0][index] = texelFetch(inputX, from, 0).xy;                                                           \
        sharedZ[0][index] = texelFetch(inputZ, from, 0).xy;                                                           \
        barrier();                                                                                                    \
        int ping = 0;                                                                                                 \
        for (int stage = 0; stage < LOG; ++stage) {                                                                   \
            int span = 1 << stage;                                                                                    \
            int offset = index % (2 * span);                                                                          \
            int first = index - offset + offset % span;                                                               \
            vec2 twiddle = texelFetch(inputButterfly, ivec2(index, stage), 0).xy * vec2(1.0, -1.0);                   \
            sharedH[1 - ping][index] = sharedH[ping][first] + Multiply(twiddle, sharedH[ping][first + span]);         \
            sharedX[1 - ping][index] = sharedX[ping][first] + Multiply(twiddle, sharedX[ping][first + span]);         \
            sharedZ[1 - ping][index] = sharedZ[ping][first] + Multiply(twiddle, sharedZ[ping][first + span]);         \
            barrier();                                                                                                \
            ping = 1 - ping;                                                                                          \
        }                                                                                                             \
        return ping;                                                                                                  \
    }

#pragma kernel RowPass32
layout(local_size_x = 32) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output1;
layout(rgba32f, binding = 1) uniform writeonly highp image2D output2;
layout(rgba32f, binding = 2) uniform writeonly highp image2D output3;
TRANSFORM_LINE(32, 5)
void main()
{
    int index = int(gl_LocalInvocationID.x);
    int row = int(gl_WorkGroupID.y);
    int ping = TransformLine(index, ivec2(-1, row));
    imageStore(output1, ivec2(index, row), vec4(sharedH[ping][index], 0.0, 0.0));
    imageStore(output2, ivec2(index, row), vec4(sharedX[ping][index], 0.0, 0.0));
    imageStore(output3, ivec2(index, row), vec4(sharedZ[ping][index], 0.0, 0.0));
}

#pragma kernel ColumnPass32
layout(local_size_x = 32) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output_;
TRANSFORM_LINE(32, 5)
void main()
{
    int index = int(gl_LocalInvocationID.x);
    int column = int(gl_WorkGroupID.x);
    int ping = TransformLine(index, ivec2(column, 0));
    // The spectrum is centred on the middle texel, which flips the sign of every other sample.
    float sign = ((column + index) & 1) == 0 ? 1.0 : -1.0;
    vec3 displacement = sign * vec3(kChoppiness * sharedX[ping][index].x, sharedH[ping][index].x,
                                    kChoppiness * sharedZ[ping][index].x);
    imageStore(output_, ivec2(column, index), vec4(displacement, 1.0));
}

#pragma kernel RowPass64
layout(local_size_x = 64) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output1;
layout(rgba32f, binding = 1) uniform writeonly highp image2D output2;
layout(rgba32f, binding = 2) uniform writeonly highp image2D output3;
TRANSFORM_LINE(64, 6)
void main()
{
    int index = int(gl_LocalInvocationID.x);
    int row = int(gl_WorkGroupID.y);
    int ping = TransformLine(index, ivec2(-1, row));
    imageStore(output1, ivec2(index, row), vec4(sharedH[ping][index], 0.0, 0.0));
    imageStore(output2, ivec2(index, row), vec4(sharedX[ping][index], 0.0, 0.0));
    imageStore(output3, ivec2(index, row), vec4(sharedZ[ping][index], 0.0, 0.0));
}

#pragma kernel ColumnPass64
layout(local_size_x = 64) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output_;
TRANSFORM_LINE(64, 6)
void main()
{
    int index = int(gl_LocalInvocationID.x);
    int column = int(gl_WorkGroupID.x);
    int ping = TransformLine(index, ivec2(column, 0));
    // The spectrum is centred on the middle texel, which flips the sign of every other sample.
    float sign = ((column + index) & 1) == 0 ? 1.0 : -1.0;
    vec3 displacement = sign * vec3(kChoppiness * sharedX[ping][index].x, sharedH[ping][index].x,
                                    kChoppiness * sharedZ[ping][index].x);
    imageStore(output_, ivec2(column, index), vec4(displacement, 1.0));
}

#pragma kernel RowPass128
layout(local_size_x = 128) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output1;
layout(rgba32f, binding = 1) uniform writeonly highp image2D output2;
layout(rgba32f, binding = 2) uniform writeonly highp image2D output3;
TRANSFORM_LINE(128, 7)
void main()
{
    int index = int(gl_LocalInvocationID.x);
    int row = int(gl_WorkGroupID.y);
    int ping = TransformLine(index, ivec2(-1, row));
    imageStore(output1, ivec2(index, row), vec4(sharedH[ping][index], 0.0, 0.0));
    imageStore(output2, ivec2(index, row), vec4(sharedX[ping][index], 0.0, 0.0));
    imageStore(output3, ivec2(index, row), vec4(sharedZ[ping][index], 0.0, 0.0));
}

#pragma kernel ColumnPass128
layout(local_size_x = 128) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output_;
TRANSFORM_LINE(128, 7)
void main()
{
    int index = int(gl_LocalInvocationID.x);
    int column = int(gl_WorkGroupID.x);
    int ping = TransformLine(index, ivec2(column, 0));
    // The spectrum is centred on the middle texel, which flips the sign of every other sample.
    float sign = ((column + index) & 1) == 0 ? 1.0 : -1.0;
    vec3 displacement = sign * vec3(kChoppiness * sharedX[ping][index].x, sharedH[ping][index].x,
                                    kChoppiness * sharedZ[ping][index].x);
    imageStore(output_, ivec2(column, index), vec4(displacement, 1.0));
}

#pragma kernel RowPass256
layout(local_size_x = 256) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output1;
layout(rgba32f, binding = 1) uniform writeonly highp image2D output2;
layout(rgba32f, binding = 2) uniform writeonly highp image2D output3;
TRANSFORM_LINE(256, 8)
void main()
{
    int index = int(gl_LocalInvocationID.x);
    int row = int(gl_WorkGroupID.y);
    int ping = TransformLine(index, ivec2(-1, row));
    imageStore(output1, ivec2(index, row), vec4(sharedH[ping][index], 0.0, 0.0));
    imageStore(output2, ivec2(index, row), vec4(sharedX[ping][index], 0.0, 0.0));
    imageStore(output3, ivec2(index, row), vec4(sharedZ[ping][index], 0.0, 0.0));
}

#pragma kernel ColumnPass256
layout(local_size_x = 256) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output_;
TRANSFORM_LINE(256, 8)
void main()
{
    int index = int(gl_LocalInvocationID.x);
    int column = int(gl_WorkGroupID.x);
    int ping = TransformLine(index, ivec2(column, 0));
    // The spectrum is centred on the middle texel, which flips the sign of every other sample.
    float sign = ((column + index) & 1) == 0 ? 1.0 : -1.0;
    vec3 displacement = sign * vec3(kChoppiness * sharedX[ping][index].x, sharedH[ping][index].x,
                                    kChoppiness * sharedZ[ping][index].x);
    imageStore(output_, ivec2(column, index), vec4(displacement, 1.0));
}

#pragma kernel RowPass512
layout(local_size_x = 512) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output1;
layout(rgba32f, binding = 1) uniform writeonly highp image2D output2;
layout(rgba32f, binding = 2) uniform writeonly highp image2D output3;
TRANSFORM_LINE(512, 9)
void main()
{
    int index = int(gl_LocalInvocationID.x);
    int row = int(gl_WorkGroupID.y);
    int ping = TransformLine(index, ivec2(-1, row));
    imageStore(output1, ivec2(index, row), vec4(sharedH[ping][index], 0.0, 0.0));
    imageStore(output2, ivec2(index, row), vec4(sharedX[ping][index], 0.0, 0.0));
    imageStore(output3, ivec2(index, row), vec4(sharedZ[ping][index], 0.0, 0.0));
}

#pragma kernel ColumnPass512
layout(local_size_x = 512) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output_;
TRANSFORM_LINE(512, 9)
void main()
{
    int index = int(gl_LocalInvocationID.x);
    int column = int(gl_WorkGroupID.x);
    int ping = TransformLine(index, ivec2(column, 0));
    // The spectrum is centred on the middle texel, which flips the sign of every other sample.
    float sign = ((column + index) & 1) == 0 ? 1.0 : -1.0;
    vec3 displacement = sign * vec3(kChoppiness * sharedX[ping][index].x, sharedH[ping][index].x,
                                    kChoppiness * sharedZ[ping][index].x);
    imageStore(output_, ivec2(column, index), vec4(displacement, 1.0));
}
