// Runs the thumbnail decoders' fuzz target over its seeds and over every
// input that once failed, without libFuzzer: the normal suite (and its
// sanitizer stage) keeps them passing.
#include <dirent.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::string> KeptInputs(const std::string& kind)
{
    const std::string folder = std::string(HANDOVER_SOURCE_DIR) + "/fuzz/corpus/thumbnail_decoder/" + kind;
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                files.push_back(folder + "/" + entry->d_name);
        }
        closedir(dir);
    }
    return files;
}

} // namespace

TEST(ThumbnailDecoderFuzzCorpus, EveryKeptInputRunsCleanly)
{
    size_t inputs = 0;
    for (const char* kind : {"seeds", "regressions"}) {
        for (const std::string& file : KeptInputs(kind)) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0)
                << file;
            ++inputs;
        }
    }
    // The seeds are committed: finding none means the folder moved.
    EXPECT_GE(inputs, 4u);
}
