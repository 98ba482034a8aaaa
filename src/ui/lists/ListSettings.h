#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"

#include <string>

namespace QEL::UI {

class UILoopListItemContainer;

/// One kind of item of a recycling list.
struct ItemPrefabConfData
{
    /// Cloned for the items. Its name is what `NewListViewItem` asks for.
    Ref<Node> mItemPrefab;
    /// The gap after each item.
    float mPadding = 0;
    /// How many items are cloned in advance.
    int mInitCreateCount = 0;
    /// The items' position across the list.
    float mStartPosOffset = 0;
    /// A note for whoever edits the template; the list does not read it.
    std::string mLoopListItemContainerTypeName;
};

/// The tuning of a recycling list. Distances count from the viewport's edges: 0 is the start side, 1 the end side.
/// An item must be recycled further out than it is made, or the list would never come to rest.
struct LoopListViewInitParam
{
    float mDistanceForRecycle0 = 300;
    float mDistanceForNew0 = 200;
    float mDistanceForRecycle1 = 300;
    float mDistanceForNew1 = 200;
    /// The smooth time of the glide to a snap point, in seconds.
    float mSmoothDumpRate = 0.3f;
    /// The glide ends this close to its goal.
    float mSnapFinishThreshold = 0.01f;
    /// No glide starts above this speed.
    float mSnapVecThreshold = 145;
    /// The size assumed for items that were never shown.
    float mItemDefaultWithPaddingSize = 20;
};

/// Makes the controller of one item.
using ItemContainerFactory = Callback<Ptr<UILoopListItemContainer>()>;

template <class Container>
ItemContainerFactory ItemContainerOf()
{
    return []() -> Ptr<UILoopListItemContainer> { return New<Container>(); };
}

} // namespace QEL::UI
