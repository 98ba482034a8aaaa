#pragma once

#include "engine/scene/Node.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {
class CanvasGroup;
class Sprite;
class Text;
} // namespace engine

namespace QEL::UI {
class QELImage;
class QELText;
} // namespace QEL::UI

namespace Q7::ScriptGame {

/// What the game's windows share for amounts, quality frames, worker portraits and names, and fades. Main thread only.
namespace UIHelperEx {

/// Display keys of the quality frames, by the quality constants.
const std::map<int, std::int32_t>& ItemSquareQualitySprite();
const std::map<int, std::int32_t>& SquareQualitySprite();
const std::map<int, std::int32_t>& ItemCircleSprite();
const std::map<int, std::int32_t>& QualityCircleSprite();

/// The number, red while the player owns less of the asset than `val`.
std::string ColoredAssetNumString(std::int64_t assetId, std::int64_t val, std::optional<std::string> numStr = {});

void SetQuality(const Ref<QELImage>& img, int quality, bool isAsync, bool isItem = true);
Ptr<engine::Sprite> GetQualityIcon(int quality, bool useCircleQuality, bool isItem = true);
void SetQuality(const Ref<Node>& gameObject, const std::string& childPath, int quality, bool isItem = true);
/// Empty path: the root's own. A missing child is logged.
template <class T>
Ref<T> GetComponent(const Ref<Node>& root, const std::string& childPath);
Ref<Node> GetChildOrLog(const Ref<Node>& root, const std::string& childPath);

/// The head portrait of a `WorkerImage` row.
void SetWorkIcon(const Ref<QELImage>& img, int workerImageId);
void SetWorkIcon(const Ref<Node>& root, const std::string& childPath, int workerImageId);
/// The name of a `WorkerName` row.
void SetWorkName(const Ref<QELText>& text, int workerNameId);
void SetWorkName(const Ref<Node>& root, const std::string& childPath, int workerNameId);
void SetItemIcon(const Ref<Node>& gameObject, const std::string& childPath, int displayKey);

/// Ends when the fade is over; a time below 0.0001 s sets the end at once.
Task<> DoFade(Ref<engine::CanvasGroup> comp, float time, float startAlpha, float endAlpha);
Task<> DoFade(Ref<engine::Text> comp, float time, float startAlpha, float endAlpha);

} // namespace UIHelperEx

template <class T>
Ref<T> UIHelperEx::GetComponent(const Ref<Node>& root, const std::string& childPath)
{
    const Ref<Node> node = childPath.empty() ? root : GetChildOrLog(root, childPath);
    return node ? node->GetComponent<T>() : Ref<T>();
}

} // namespace Q7::ScriptGame
