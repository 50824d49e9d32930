// Runs a fuzz target once on each file named on the command line (or on each
// file of a named folder), for the test suites that build without libFuzzer:
// the seed corpus and every regression input stay checked in every preset.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int Replay(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
        return 1;
    }
    // An exact-size heap copy, so that the sanitizers catch a read past the end.
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    const auto data = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int replayed = 0;
    for (int k = 1; k < argc; ++k) {
        const std::filesystem::path path { argv[k] };
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (!entry.is_regular_file() || entry.path().filename() == ".gitkeep")
                    continue;
                if (Replay(entry.path()) != 0)
                    return 1;
                ++replayed;
            }
        } else {
            if (Replay(path) != 0)
                return 1;
            ++replayed;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
