#pragma once

#include "base/math/Vector2.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/ui/graphics/Image.h"
#include "ui/Fwd.h"

#include <string>
#include <string_view>

namespace engine {
class RawImage;
class Selectable;
} // namespace engine

namespace QEL::UI::UIHelper {

using ImageCallback = Action<const Ref<Image>&>;

// Of several loads for one image the last one asked for wins, whichever ends first. A missing sprite clears the image.

/// An empty path clears the image.
void SetImage(const Ref<Image>& image, const std::string& assetPath, bool async = true);
/// The icon of a display key.
void SetImage(const Ref<Image>& image, int displayKey, bool async = true);
/// Does nothing for an empty path. The callback also runs when the image has gone or was given another sprite.
void SetImage(const Ref<Image>& image, const std::string& assetPath, const ImageCallback& callback, bool async = true);
void SetImage(const Ref<Node>& node, std::string_view childPath, const std::string& assetPath);
void SetImage(const Ref<Node>& node, std::string_view childPath, const std::string& assetPath,
              const ImageCallback& callback, bool async = true);
/// Once the token is cancelled the image is left alone.
Task<> SetImage(Ref<Image> image, std::string assetPath, CancellationToken token);
Task<> SetImage(const Ref<Image>& image, int displayKey, const CancellationToken& token);

void SetRawImage(const Ref<RawImage>& image, const std::string& assetPath, bool async = false);
/// Gives the image the size of its sprite, times the ratio.
void SetImageNativeSize(const Ref<Image>& image, float scaleRatio);

/// The tag that shows a picture inside a rich text.
std::string GetImageInTextString(std::string_view path, int size, float width = 1);
std::string GetImageInTextString(int displayKey, int size, float width = 1);
std::string GetImageInTextString(int displayKey, int size, Vector2 picOffset, float width = 1);

/// Switches a control and its listener, and greys its picture while it is off.
void SetButtonEnabled(const Ref<Selectable>& button, bool enabled);
void SetSpriteNormal(const Ref<Image>& image);
void SetSpriteGrey(const Ref<Image>& image);
/// Of every active `QELImage` on the node and below it.
void SetItemGrey(const Ref<Node>& item, bool grey);
/// The same for a node that may be missing.
void SetGameObjectGrey(const Ref<Node>& node, bool grey);

} // namespace QEL::UI::UIHelper
