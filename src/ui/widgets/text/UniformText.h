#pragma once

#include "core/Fwd.h"
#include "engine/ui/rect/UiComponent.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace QEL::UI {

/// Gives all labels on and below its node one text, such as those of a button's several looks. Main thread only.
class UniformText : public UiComponent
{
public:
    static void RegisterType();
    /// Turns a written "\n" into a new line.
    static std::string Escape(std::string_view source);

    std::string GetText() const;
    /// Also clears the key.
    void SetText(std::string text);

    /// The template's key, until a text or a key is set.
    const std::string& Key() const { return m_Key; }
    /// Sets the text that the key has now.
    void SetKey(const std::string& key);

    int LanguageIndex = -1;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnChildrenChanged() override;

private:
    void CollectAndFill();
    void Fill();

    std::string m_Key;
    std::string m_Text;
    std::vector<Ref<Text>> m_ChildrenTexts;
};

} // namespace QEL::UI
