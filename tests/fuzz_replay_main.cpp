// Replay driver for fuzz targets when libFuzzer is not available (gcc builds).
// With file (or folder) arguments it feeds each file once; without, it feeds a fixed
// pseudo-random stream of inputs built from bytes that matter to text parsers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc > 1) {
        // Files, or folders whose files are fed in the order of their names.
        std::vector<std::filesystem::path> files;
        for (int i = 1; i < argc; ++i) {
            const std::filesystem::path path(argv[i]);
            if (std::filesystem::is_directory(path)) {
                std::vector<std::filesystem::path> inside;
                for (const auto& entry : std::filesystem::directory_iterator(path)) {
                    inside.push_back(entry.path());
                }
                std::sort(inside.begin(), inside.end());
                files.insert(files.end(), inside.begin(), inside.end());
            } else {
                files.push_back(path);
            }
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
        return 0;
    }
    static const char alphabet[] =
        " \t-+.,0123456789eEdD&HhOo/:\\\"'sScCpPaAxX\x81\x82\x8e\xb1\xff";
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    std::vector<uint8_t> buf;
    for (int round = 0; round < 50000; ++round) {
        size_t len = next() % 40;
        buf.resize(len);
        for (auto& b : buf) {
            b = (next() % 4 == 0) ? static_cast<uint8_t>(next())
                                  : static_cast<uint8_t>(alphabet[next() % (sizeof alphabet - 1)]);
        }
        LLVMFuzzerTestOneInput(buf.data(), buf.size());
    }
    return 0;
}
