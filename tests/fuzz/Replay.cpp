// Stands in for libFuzzer's main: runs a fuzz target once on the empty input and on every file of a folder.
// A target frees what each input released, as a frame does; one that leaves objects behind grows until libFuzzer's
// memory limit stops it, so here it fails.

#include "base/object/Object.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
        std::cerr << "usage: " << argv[0] << " FOLDER-OF-INPUTS\n";
        return 2;
    }
    const auto run = [](const std::vector<std::uint8_t>& input) {
        static const std::uint8_t nothing = 0;
        LLVMFuzzerTestOneInput(input.empty() ? &nothing : input.data(), input.size());
        if (const std::size_t left = base::FreeReleasedObjects(); left > 0) {
            std::cerr << "the input left " << left << " released objects unfreed\n";
            return false;
        }
        return true;
    };
    bool freesAll = run({});
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::cout << entry.path().filename().string() << std::endl;
        std::ifstream file(entry.path(), std::ios::binary);
        freesAll = run(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {})) && freesAll;
    }
    return freesAll ? 0 : 1;
}
