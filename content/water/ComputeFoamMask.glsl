// The water's foam composition mask: the designer's foam mask, into which objects stamp patches of foam while they
// touch the water and from which they erase them again. A patch lies at _CombinePos and reaches _CombineSize from it,
// both as shares of the mask; a square patch reaches that far along each axis, a round one in every direction. Each
// pass reads the mask as _SourceTexture and writes the changed mask; the last puts such a result back.
#pragma shader Ovalith/Water/ComputeFoamMask
#pragma cull off
#pragma ztest always
#pragma zwrite off
#pragma default _range 100

#pragma pass COPY 0
#pragma pass STAMP_CUBE 1
#pragma pass ERASE_CUBE 2
#pragma pass STAMP_SPHERE 3
#pragma pass ERASE_SPHERE 4
#pragma pass COMBINE 5

#pragma fragment
uniform sampler2D _SourceTexture;
uniform vec4 _CombinePos;
uniform float _CombineSize;
uniform float _range;

// How much of the pixel lies inside the patch, with an edge one texel soft. Erasing reaches one texel further, so that
// it takes away all of a stamp's soft edge.
float Inside(float distanceOut, float grow)
{
    float texel = 1.0 / float(textureSize(_SourceTexture, 0).x);
    return clamp(0.5 + grow - distanceOut / texel, 0.0, 1.0);
}

float InsideSquare(float grow)
{
    vec2 away = abs(vUv - _CombinePos.xy);
    return Inside(max(away.x, away.y) - _CombineSize, grow);
}

float InsideCircle(float grow)
{
    return Inside(length(vUv - _CombinePos.xy) - _CombineSize, grow);
}

void main()
{
    vec4 mask = texture(_SourceTexture, vUv);
#if defined(PASS_STAMP_CUBE)
    Emit(max(mask, vec4(InsideSquare(0.0))));
#elif defined(PASS_ERASE_CUBE)
    Emit(mask * (1.0 - InsideSquare(1.0)));
#elif defined(PASS_STAMP_SPHERE)
    Emit(max(mask, vec4(InsideCircle(0.0))));
#elif defined(PASS_ERASE_SPHERE)
    Emit(mask * (1.0 - InsideCircle(1.0)));
#elif defined(PASS_COMBINE)
    // Puts a result back into the mask, at _range percent of its strength.
    Emit(clamp(mask * (_range / 100.0), 0.0, 1.0));
#else
    Emit(mask);
#endif
}
