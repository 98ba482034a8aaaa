#include "codegen/CodeText.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace codegen {

CodeText::CodeText(std::string_view schemaFolder, std::string_view generator)
{
    Line("// Generated from {} by {}. Do not edit.", schemaFolder, generator);
    BlankLine();
}

void CodeText::Save(const std::filesystem::path& path) const
{
    std::ostringstream existing;
    existing << std::ifstream(path, std::ios::binary).rdbuf();
    if (existing.view() == m_Text) {
        return;
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    if (!(file << m_Text).flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace codegen
