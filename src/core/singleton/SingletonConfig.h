#pragma once

#include "core/app/GameConfig.h"
#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "core/values/TypeName.h"

#include <string>

namespace QEL {

namespace detail {
/// Notes how to empty one class's settings, for `ForgetSingletonConfigs`.
void RememberSingletonConfig(void (*forget)());
} // namespace detail

/// Empties the settings of every class, so that each loads again at its next use, as in a new process: for a test that
/// follows another, whose content or settings were not this one's.
void ForgetSingletonConfigs();

/// The one settings asset of class T, loaded on first use and kept: `SingletonConfig<CameraConfig>::I()->Zoom`.
/// It lies at `T::kAssetPath` if there is one, else at "Assets/Q7/Res/Config/<class name>.asset". Main thread only.
template <class T>
class SingletonConfig
{
public:
    /// Empty, after an assertion, while the asset is missing.
    static Ptr<T> I()
    {
        if (!Instance()) {
            Instance() = ResourceMgr::LoadResource<T>(AssetPath());
            D::I().Assert(static_cast<bool>(Instance()), "Can not find {0}", AssetPath());
        }
        return Instance();
    }

    /// The settings, or those of a new T while the asset is missing.
    static const T& OrDefaults()
    {
        static const T defaults;
        const Ptr<T> config = I();
        return config ? *config : defaults;
    }

    /// Replaces the settings; none makes the next use load them again.
    static void Set(Ptr<T> config) { Instance() = std::move(config); }

    static std::string AssetPath()
    {
        if constexpr (requires { T::kAssetPath; }) {
            return std::string(T::kAssetPath);
        } else {
            return GameConfig::ConfigResRoot + SimpleTypeName(typeid(T)) + ".asset";
        }
    }

private:
    static Ptr<T>& Instance()
    {
        static auto* const instance = [] {
            detail::RememberSingletonConfig([] { Instance() = nullptr; });
            return new Ptr<T>;
        }();
        return *instance;
    }
};

} // namespace QEL
