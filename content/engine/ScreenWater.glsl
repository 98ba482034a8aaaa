// Rain on the lens: small beads that form and dry up again, and larger drops that run down the glass and leave a wet
// streak behind them. Each drop is a tiny lens that shows the picture around it upside down; the drops catch the
// light from above, and the wet glass darkens the picture towards its edges.
#pragma shader Hidden/PostProcessing/ScreenWater
#pragma cull off
#pragma ztest always
#pragma zwrite off
#pragma default _Distortion 0.05
#pragma default _VignettePow 2.5
#pragma default _LightintInt 0.6

#pragma fragment
uniform sampler2D _MainTex;
uniform float _Distortion;
uniform float _VignettePow;
uniform float _LightintInt;
uniform vec4 _ScreenParams; // width, height and their inverses, in pixels

// Three numbers from 0 to 1 for a cell of a grid, the same in every frame.
vec3 CellNoise(vec2 cell)
{
    uvec2 q = uvec2(ivec2(cell) + ivec2(32768));
    uint h = q.x * 0x8da6b343u ^ q.y * 0xd8163841u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return vec3(uvec3(h, h >> 10, h >> 20) & uvec3(1023u)) / 1023.0;
}

// A grid of beads over the glass, in units of the screen's height: the bend of the picture (xy) and the share of the
// pixel that the water covers (z). Each bead grows, stays a while and dries up, at a time of its own.
vec3 Beads(vec2 p, float cells, float time)
{
    vec2 grid = p * cells;
    vec2 cell = floor(grid);
    vec3 noise = CellNoise(cell);
    vec2 centre = 0.25 + 0.5 * noise.xy;
    float life = fract(time * (0.05 + 0.1 * noise.z) + noise.x * 7.0);
    float radius = (0.12 + 0.22 * noise.y * noise.z) * smoothstep(0.0, 0.15, life) * (1.0 - smoothstep(0.6, 1.0, life));
    vec2 away = fract(grid) - centre;
    float inside = 1.0 - smoothstep(radius * 0.8, radius, length(away));
    return vec3(away / max(radius, 0.001) * inside, inside);
}

// Drops that run down the glass in columns, each at a speed of its own, swaying a little from side to side.
vec3 Runners(vec2 p, float columns, float time)
{
    float column = floor(p.x * columns);
    vec3 noise = CellNoise(vec2(column, 17.0));
    if (noise.z < 0.35) {
        return vec3(0.0);
    }
    float width = 1.0 / columns;
    float speed = 0.12 + 0.3 * noise.x;
    // The screen runs from 0 at the bottom to 1 at the top; a drop enters above it and leaves below.
    float head = 1.3 - fract(time * speed + noise.y) * 1.8;
    float sway = 0.5 + 0.22 * sin(p.y * 11.0 + noise.y * 6.2832) * sin(p.y * 3.0 + noise.x * 6.2832);
    vec2 away = vec2((fract(p.x * columns) - sway) * width, p.y - head);
    float radius = width * (0.2 + 0.12 * noise.z);
    // A drop is a little longer than wide, heavier at its lower end.
    float drop = 1.0 - smoothstep(radius * 0.75, radius, length(away * vec2(1.0, away.y > 0.0 ? 0.7 : 1.0)));
    // Its streak above it, narrowing and drying out towards the top, with beads left along it.
    float above = p.y - head;
    float streak = (1.0 - smoothstep(radius * 0.2, radius * 0.45, abs(away.x))) * step(0.0, above) *
                   (1.0 - smoothstep(0.0, 0.45, above));
    float bead = fract(above * 28.0 + noise.x);
    float left = (1.0 - smoothstep(0.15, 0.3, abs(bead - 0.5))) * streak;
    vec2 bend = away / radius * drop + vec2(away.x / radius, 0.0) * left;
    return vec3(bend, max(drop, max(left, streak * 0.35)));
}

void main()
{
    float aspect = _ScreenParams.x * _ScreenParams.w;
    vec2 p = vec2(vUv.x * aspect, vUv.y);
    float time = _Time;

    vec3 water = Beads(p, 8.0, time) + 0.7 * Beads(p + vec2(3.7, 1.3), 19.0, time * 1.3);
    water += Runners(p, 6.0, time);
    float wet = clamp(water.z, 0.0, 1.0);

    // A drop shows what lies around it, turned over: the picture is read from the far side of the drop's centre.
    vec2 uv = clamp(vUv - water.xy * _Distortion * vec2(1.0 / aspect, 1.0), vec2(0.001), vec2(0.999));
    vec3 color = texture(_MainTex, uv).rgb;
    // Water on the glass blurs what is behind it a little: it lifts the dark and mutes the bright.
    color = mix(color, vec3(dot(color, vec3(0.3, 0.5, 0.2))) * 0.9 + 0.06, wet * 0.15);

    // A drop's rim bends the light away from the eye and shows dark.
    float rimShade = smoothstep(0.55, 0.95, length(water.xy)) * wet;
    color *= 1.0 - 0.35 * rimShade;

    // The light from above catches the upper rim of each drop.
    vec3 normal = normalize(vec3(water.xy, 0.9));
    float rim = max(dot(normal, normalize(vec3(-0.35, 0.75, 0.55))), 0.0);
    rim *= rim;
    rim *= rim;
    rim *= rim;
    color += vec3(0.95, 0.97, 1.0) * rim * _LightintInt * wet;

    // The edges of the wet picture darken; a higher power keeps that nearer the corners.
    float edge = clamp(length(vUv - 0.5) * 1.4142, 0.0, 1.0);
    color *= 1.0 - 0.55 * pow(edge, max(_VignettePow, 0.01));
    Emit(vec4(color, 1.0));
}
