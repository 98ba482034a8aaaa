/*
 * Makes the font asset and the enumerations of text settings known to reflection under fixed
 * names. A single call registers them all; the names are plain strings beside the C++ identifiers,
 * so a new field or enumerator has to be added here as well.
 */
#include "engine/text/TextTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/text/Font.h"
#include "engine/text/TextSettings.h"

namespace engine {

void RegisterTextTypes()
{
    Reflect<Font, Asset>("Font")
        .Field("Regular", &Font::Regular)
        .Field("Bold", &Font::Bold)
        .Field("Fallbacks", &Font::Fallbacks)
        .Field("Ascent", &Font::Ascent)
        .Field("Descent", &Font::Descent);
    ReflectEnum<FontStyle>("FontStyle", {{"Normal", FontStyle::Normal},
                                         {"Bold", FontStyle::Bold},
                                         {"Italic", FontStyle::Italic},
                                         {"BoldAndItalic", FontStyle::BoldAndItalic}});
    // The order of the enumerators matters to LeadingShare, which takes the column from the
    // remainder by 3 and the row from the quotient: MiddleRight is 5, so its shares are 1 and 0.5.
    ReflectEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                           {"UpperCenter", TextAnchor::UpperCenter},
                                           {"UpperRight", TextAnchor::UpperRight},
                                           {"MiddleLeft", TextAnchor::MiddleLeft},
                                           {"MiddleCenter", TextAnchor::MiddleCenter},
                                           {"MiddleRight", TextAnchor::MiddleRight},
                                           {"LowerLeft", TextAnchor::LowerLeft},
                                           {"LowerCenter", TextAnchor::LowerCenter},
                                           {"LowerRight", TextAnchor::LowerRight}});
    // Overflow occurs in both wrap enumerations, so each one lists it for its own type.
    ReflectEnum<HorizontalWrap>("HorizontalWrap",
                                {{"Wrap", HorizontalWrap::Wrap}, {"Overflow", HorizontalWrap::Overflow}});
    ReflectEnum<VerticalWrap>("VerticalWrap",
                              {{"Truncate", VerticalWrap::Truncate}, {"Overflow", VerticalWrap::Overflow}});
}

} // namespace engine
