#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace codegen {

/// The text of one generated file. It starts with the notice not to edit it.
class CodeText
{
public:
    CodeText(std::string_view schemaFolder, std::string_view generator);

    template <class... Args>
    void Line(fmt::format_string<Args...> format, Args&&... args)
    {
        fmt::format_to(std::back_inserter(m_Text), format, std::forward<Args>(args)...);
        m_Text += '\n';
    }

    void BlankLine() { m_Text += '\n'; }

    /// Leaves a file that already has this text untouched, so that nothing is compiled again because of it.
    void Save(const std::filesystem::path& path) const;

private:
    std::string m_Text;
};

} // namespace codegen
