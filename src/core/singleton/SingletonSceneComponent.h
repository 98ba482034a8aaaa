#pragma once

#include "base/object/Immortal.h"
#include "core/log/D.h"
#include "core/values/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <vector>

namespace QEL {

/// The base of a component of which the scenes hold one at a time, reached as `T::I()`. Main thread only.
template <class T>
class SingletonSceneComponent : public Component
{
public:
    /// Empty while there is none. A second one is reported, and passed over from then on.
    static Ref<T> I()
    {
        Ref<T> first;
        std::erase_if(Known(), [&first](const Ref<SingletonSceneComponent>& known) {
            if (!known || !known->GetNode() || !known->GetNode()->GetScene()) {
                return !known; // the rest lie in templates, or are being made
            }
            if (first) {
                D::Error("there is more than one {0}", SimpleTypeName(typeid(T)));
                return true;
            }
            first = static_cast<T*>(known.Get());
            return false;
        });
        return first;
    }

    /// Where there is none yet, makes one on a node of its own that outlasts scene loads.
    static Ref<T> GetOrCreate()
    {
        if (const Ref<T> instance = I()) {
            return instance;
        }
        const Ref<Node> node = Node::Create(SimpleTypeName(typeid(T)));
        SceneManager::KeepAcrossLoads(node);
        return node->AddComponent<T>();
    }

    /// Makes `I` forget a component that is still there.
    static void CleanInstance(const Ref<T>& instance) { std::erase(Known(), instance); }

protected:
    SingletonSceneComponent() { Known().emplace_back(this); }

private:
    static auto& Known() { return Immortal<std::vector<Ref<SingletonSceneComponent>>>(); }
};

} // namespace QEL
