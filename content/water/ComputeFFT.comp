// The inverse FFT of the wave spectra, in two passes: along the rows, then along the columns, each line in one work
// group. Each size has its pair of kernels, in the order 32, 64, 128, 256, 512. The butterfly table holds per stage and
// texel the twiddle factor of the forward transform; its conjugate makes the inverse one.
//
// A line of up to 128 samples is R x 8 of them: R invocations each transform the 8 samples that lie R apart in
// registers, turn them by the line's twiddles and hand them over through shared memory, where 8 invocations each
// transform the R samples that one of the first step's outputs gathered. One barrier and few invocations: the software
// renderer runs a work group's invocations in turns at every barrier, and reaches shared memory lane by lane. Longer
// lines go through shared memory once a stage, one invocation a sample.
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

// e^(2 pi i m / N) for 0 <= m < N, from the table's last stage, which holds every twiddle of a line of N.
vec2 Twiddle(int m, int log2Size)
{
    return texelFetch(inputButterfly, ivec2(m, log2Size - 1), 0).xy * vec2(1.0, -1.0);
}

// The inverse transforms of 4, 8 and 16 samples, x[n] = sum over k of X[k] e^(2 pi i nk / N), in natural order.
void Dft4(inout vec2 v[4])
{
    vec2 evenSum = v[0] + v[2];
    vec2 evenDifference = v[0] - v[2];
    vec2 oddSum = v[1] + v[3];
    vec2 odd = v[1] - v[3];
    vec2 oddDifference = vec2(-odd.y, odd.x);
    v[0] = evenSum + oddSum;
    v[1] = evenDifference + oddDifference;
    v[2] = evenSum - oddSum;
    v[3] = evenDifference - oddDifference;
}

const float kRootHalf = 0.70710678;
const vec2 kRoots8[4] = vec2[4](vec2(1.0, 0.0), vec2(kRootHalf, kRootHalf), vec2(0.0, 1.0), vec2(-kRootHalf, kRootHalf));
const vec2 kRoots16[8] = vec2[8](vec2(1.0, 0.0), vec2(0.92387953, 0.38268343), vec2(kRootHalf, kRootHalf),
                                 vec2(0.38268343, 0.92387953), vec2(0.0, 1.0), vec2(-0.38268343, 0.92387953),
                                 vec2(-kRootHalf, kRootHalf), vec2(-0.92387953, 0.38268343));

void Dft8(inout vec2 v[8])
{
    vec2 even[4] = vec2[4](v[0], v[2], v[4], v[6]);
    vec2 odd[4] = vec2[4](v[1], v[3], v[5], v[7]);
    Dft4(even);
    Dft4(odd);
    for (int n = 0; n < 4; ++n) {
        vec2 turned = Multiply(kRoots8[n], odd[n]);
        v[n] = even[n] + turned;
        v[n + 4] = even[n] - turned;
    }
}

void Dft16(inout vec2 v[16])
{
    vec2 even[8] = vec2[8](v[0], v[2], v[4], v[6], v[8], v[10], v[12], v[14]);
    vec2 odd[8] = vec2[8](v[1], v[3], v[5], v[7], v[9], v[11], v[13], v[15]);
    Dft8(even);
    Dft8(odd);
    for (int n = 0; n < 8; ++n) {
        vec2 turned = Multiply(kRoots16[n], odd[n]);
        v[n] = even[n] + turned;
        v[n + 8] = even[n] - turned;
    }
}

// The two steps of a line of SIZE = R x 8. `line` is (-1, row) for a row and (column, 0) for a column. The first step
// runs in the invocations below R, the second in those below 8; what the second gives, sample 8 * n1 + n2 of the
// line in element n1 of invocation n2, the kernel stores.
#define SPLIT_LINE(SIZE, R, LOG, DFT_R)                                                                               \
    shared vec2 stepH[R][8];                                                                                          \
    shared vec2 stepX[R][8];                                                                                          \
    shared vec2 stepZ[R][8];                                                                                          \
    void FirstStep(int k1, ivec2 line)                                                                                \
    {                                                                                                                 \
        if (R >= 8 || k1 < R) {                                                                                       \
            vec2 h[8];                                                                                                \
            vec2 x[8];                                                                                                \
            vec2 z[8];                                                                                                \
            for (int k2 = 0; k2 < 8; ++k2) {                                                                          \
                int k = k1 + R * k2;                                                                                  \
                ivec2 from = line.x < 0 ? ivec2(k, line.y) : ivec2(line.x, k);                                        \
                h[k2] = texelFetch(inputH, from, 0).xy;                                                               \
                x[k2] = texelFetch(inputX, from, 0).xy;                                                               \
                z[k2] = texelFetch(inputZ, from, 0).xy;                                                               \
            }                                                                                                         \
            Dft8(h);                                                                                                  \
            Dft8(x);                                                                                                  \
            Dft8(z);                                                                                                  \
            stepH[k1][0] = h[0];                                                                                      \
            stepX[k1][0] = x[0];                                                                                      \
            stepZ[k1][0] = z[0];                                                                                      \
            for (int n2 = 1; n2 < 8; ++n2) {                                                                          \
                vec2 twiddle = Twiddle(n2 * k1, LOG);                                                                 \
                stepH[k1][n2] = Multiply(twiddle, h[n2]);                                                             \
                stepX[k1][n2] = Multiply(twiddle, x[n2]);                                                             \
                stepZ[k1][n2] = Multiply(twiddle, z[n2]);                                                             \
            }                                                                                                         \
        }                                                                                                             \
    }                                                                                                                 \
    void SecondStep(int n2, out vec2 h[R], out vec2 x[R], out vec2 z[R])                                              \
    {                                                                                                                 \
        for (int k1 = 0; k1 < R; ++k1) {                                                                              \
            h[k1] = stepH[k1][n2];                                                                                    \
            x[k1] = stepX[k1][n2];                                                                                    \
            z[k1] = stepZ[k1][n2];                                                                                    \
        }                                                                                                             \
        DFT_R(h);                                                                                                     \
        DFT_R(x);                                                                                                     \
        DFT_R(z);                                                                                                     \
    }

#define SPLIT_ROW_PASS(SIZE, R)                                                                                       \
    void main()                                                                                                       \
    {                                                                                                                 \
        int index = int(gl_LocalInvocationID.x);                                                                      \
        int row = int(gl_WorkGroupID.y);                                                                              \
        FirstStep(index, ivec2(-1, row));                                                                             \
        barrier();                                                                                                    \
        if (R <= 8 || index < 8) {                                                                                    \
            vec2 h[R];                                                                                                \
            vec2 x[R];                                                                                                \
            vec2 z[R];                                                                                                \
            SecondStep(index, h, x, z);                                                                               \
            for (int n1 = 0; n1 < R; ++n1) {                                                                          \
                ivec2 to = ivec2(8 * n1 + index, row);                                                                \
                imageStore(output1, to, vec4(h[n1], 0.0, 0.0));                                                       \
                imageStore(output2, to, vec4(x[n1], 0.0, 0.0));                                                       \
                imageStore(output3, to, vec4(z[n1], 0.0, 0.0));                                                       \
            }                                                                                                         \
        }                                                                                                             \
    }

// The spectrum is centred on the middle texel, which flips the sign of every other sample.
#define SPLIT_COLUMN_PASS(SIZE, R)                                                                                    \
    void main()                                                                                                       \
    {                                                                                                                 \
        int index = int(gl_LocalInvocationID.x);                                                                      \
        int column = int(gl_WorkGroupID.x);                                                                           \
        FirstStep(index, ivec2(column, 0));                                                                           \
        barrier();                                                                                                    \
        if (R <= 8 || index < 8) {                                                                                    \
            vec2 h[R];                                                                                                \
            vec2 x[R];                                                                                                \
            vec2 z[R];                                                                                                \
            SecondStep(index, h, x, z);                                                                               \
            for (int n1 = 0; n1 < R; ++n1) {                                                                          \
                int at = 8 * n1 + index;                                                                              \
                float sign = ((column + at) & 1) == 0 ? 1.0 : -1.0;                                               \
                vec3 displacement = sign * vec3(kChoppiness * x[n1].x, h[n1].x, kChoppiness * z[n1].x);               \
                imageStore(output_, ivec2(column, at), vec4(displacement, 1.0));                                  \
            }                                                                                                         \
        }                                                                                                             \
    }

// A longer line: one invocation a sample, its samples read in bit-reversed order, through shared memory at every
// stage.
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
layout(local_size_x = 8) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output1;
layout(rgba32f, binding = 1) uniform writeonly highp image2D output2;
layout(rgba32f, binding = 2) uniform writeonly highp image2D output3;
SPLIT_LINE(32, 4, 5, Dft4)
SPLIT_ROW_PASS(32, 4)

#pragma kernel ColumnPass32
layout(local_size_x = 8) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output_;
SPLIT_LINE(32, 4, 5, Dft4)
SPLIT_COLUMN_PASS(32, 4)

#pragma kernel RowPass64
layout(local_size_x = 8) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output1;
layout(rgba32f, binding = 1) uniform writeonly highp image2D output2;
layout(rgba32f, binding = 2) uniform writeonly highp image2D output3;
SPLIT_LINE(64, 8, 6, Dft8)
SPLIT_ROW_PASS(64, 8)

#pragma kernel ColumnPass64
layout(local_size_x = 8) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output_;
SPLIT_LINE(64, 8, 6, Dft8)
SPLIT_COLUMN_PASS(64, 8)

#pragma kernel RowPass128
layout(local_size_x = 16) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output1;
layout(rgba32f, binding = 1) uniform writeonly highp image2D output2;
layout(rgba32f, binding = 2) uniform writeonly highp image2D output3;
SPLIT_LINE(128, 16, 7, Dft16)
SPLIT_ROW_PASS(128, 16)

#pragma kernel ColumnPass128
layout(local_size_x = 16) in;
layout(rgba32f, binding = 0) uniform writeonly highp image2D output_;
SPLIT_LINE(128, 16, 7, Dft16)
SPLIT_COLUMN_PASS(128, 16)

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
