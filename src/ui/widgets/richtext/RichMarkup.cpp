/*
 * Rewrites a rich text in two passes and notes where its links and pictures stand. The first pass
 * walks the bracket tags of the prepared input and appends a link, a sprite placeholder or the
 * unchanged tag to the output. The second searches the finished output for image tags, which stay
 * in it and are only recorded. Positions are measured on the output as it grows, so each must be
 * taken at the right moment between two appends.
 */
#include "ui/widgets/richtext/RichMarkup.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Regex.h"
#include "base/text/Strings.h"
#include "base/text/Utf.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "ui/widgets/richtext/QELSpriteAsset.h"
#include "ui/widgets/richtext/QELTextManager.h"
#include "ui/widgets/text/Truncation.h"

#include <limits>

namespace QEL::UI {

namespace {

constexpr std::string_view kDisplayKeyPrefix = "1511";

const Regex& ImageRegex()
{
    static const Regex pattern(R"(<quad name=(.+?) size=(\d*\.?\d+%?) width=(\d*\.?\d+%?))"
                               R"( offsetX=(-?\d*\.?\d+%?) offsetY=(-?\d*\.?\d+%?)>)",
                               {.Singleline = true});
    return pattern;
}

int LengthOf(std::string_view text)
{
    return static_cast<int>(Utf16Length(text));
}

/// In Chinese all spaces arrive as no-break ones, but those of an image tag separate its attributes.
std::string WithPlainSpacesInImageTags(std::string_view text)
{
    // Needs a no-break space right after the tag's first word. ImageRegex asks for plain spaces
    // and would miss such a tag.
    static const Regex tag("<quad\u00A0[^>]*>");
    return tag.Replace(text, [](const RegexMatch& match) { return Replace(match.Value(), "\u00A0", " "); });
}

// A missing number means 0, so "[#a]" looks in sheet 0. The lowest int gives no id, because
// AppendTag negates link ids and that value has no positive counterpart.
std::optional<int> IdOf(std::string_view digits)
{
    if (digits.empty() || digits == "-") {
        return 0;
    }
    const std::optional<int> id = TryParse<int>(digits);
    return id == std::numeric_limits<int>::min() ? std::nullopt : id;
}

void AppendLink(RichMarkup& markup, int id, const std::string& name, bool keepColor)
{
    if (!keepColor) {
        markup.Output += "<color=#" + Color(RichMarkup::kLinkColor).ToHtmlRgb() + ">";
    }
    // Measured after the colour tag, so the range covers the brackets but not the colouring. For
    // "[-5#Shop]" at the start of a text the colour tag takes 15 units, and the link runs from 15
    // to 21, end excluded.
    const int start = LengthOf(markup.Output);
    markup.Output += keepColor ? name : "[" + name + "]";
    markup.Links.push_back({.Id = id, .Name = name, .StartIndex = start, .EndIndex = LengthOf(markup.Output)});
    if (!keepColor) {
        markup.Output += "</color>";
    }
}

void AppendSprite(RichMarkup& markup, int sheetId, const SpriteInforGroup& group)
{
    // The index has to be read before the placeholder is appended. The placeholder has no name
    // attribute, so the image pass does not pick it up.
    markup.Sprites.push_back({.Index = LengthOf(markup.Output),
                              .Id = sheetId,
                              .Tag = group.Tag,
                              .Offset = Vector2(group.XOffset, group.YOffset) * group.Width,
                              .UVs = group.ListSpriteInfor.front().Corners()});
    markup.Output += Concat("<quad size=", group.Size, " width=", group.Width, " />");
}

void AppendTag(RichMarkup& markup, const RegexMatch& tag, RichMarkupOptions options)
{
    const std::optional<int> id = IdOf(tag[1]);
    // Only ids below zero are links; "[-0#a]" parses to 0 and is looked up as a sprite.
    if (id && *id < 0) {
        AppendLink(markup, -*id, tag[2], options.KeepColor);
    } else if (const auto* group = id && options.HasSprites ? QELTextManager::FindGroup(*id, tag[2]) : nullptr) {
        AppendSprite(markup, *id, *group);
    } else {
        markup.Output += tag.Value();
    }
}

std::string ParseImagePath(const std::string& name)
{
    if (IsBlank(name)) {
        D::I().Warning("Text Parse Error ,Image Name Is Null");
        return {};
    }
    try {
        return name.starts_with(kDisplayKeyPrefix) ? ToDisplayKeyAssetPath(Parse<int>(name)) : name;
    } catch (const std::exception& error) {
        // The image is left out, where passing the error on would keep the whole text from being drawn.
        D::I().Warning("Path Parse Error ,{0} cant Parse to displayKey, e = {1}", name, error.what());
        return {};
    }
}

ImageTagInfo ParseImageTag(const RegexMatch& tag, int index)
{
    const std::optional<float> size = TryParse<float>(tag[2]);
    const std::optional<float> x = TryParse<float>(tag[4]);
    const std::optional<float> y = TryParse<float>(tag[5]);
    // The width is checked but not stored. A tag that fails still yields an entry, with its index
    // and an empty path.
    if (!size || !x || !y || !TryParse<float>(tag[3])) {
        D::I().Warning("An image tag takes plain numbers only: {0}", tag.Value());
        return {.Index = index};
    }
    return {.Index = index, .Path = ParseImagePath(tag[1]), .Size = *size, .Offset = {*x, *y}};
}

} // namespace

const Regex& RichMarkup::TagPattern()
{
    static const Regex pattern(R"(\[(\-{0,1}\d{0,})#(.+?)\])", {.Singleline = true});
    return pattern;
}

RichMarkup RichMarkup::Parse(std::string_view input, RichMarkupOptions options)
{
    const std::string text = WithPlainSpacesInImageTags(TagEmoji(ReplaceInvalidUtf8(input)));
    RichMarkup markup;
    std::size_t copied = 0;
    for (const RegexMatch& tag : TagPattern().Matches(text)) {
        markup.Output.append(text, copied, tag.Offset() - copied);
        AppendTag(markup, tag, options);
        copied = tag.End();
    }
    markup.Output.append(text, copied);

    const std::string_view output = markup.Output;
    for (const RegexMatch& tag : ImageRegex().Matches(output)) {
        // Turns a byte offset into UTF-16 units: after a single "é", which takes two bytes, the
        // offset is 2 and the index 1.
        markup.Images.push_back(ParseImageTag(tag, LengthOf(output.substr(0, tag.Offset()))));
    }
    return markup;
}

} // namespace QEL::UI
