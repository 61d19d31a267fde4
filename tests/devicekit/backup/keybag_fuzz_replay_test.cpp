// Runs the keybag fuzz target over its seeds and over every input that once
// failed, without libFuzzer: the normal suite (and its sanitizer stage) keeps
// them fixed. Its checks abort on a violation.

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::string> FilesIn(const std::string& folder)
{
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

TEST(KeybagFuzzCorpus, EveryKeptInputRunsCleanly)
{
    const std::string corpus = std::string(HANDOVER_SOURCE_DIR) + "/devicekit/fuzz/corpus/keybag";
    for (const char* kind : {"seeds", "regressions"}) {
        const std::vector<std::string> files = FilesIn(corpus + "/" + kind);
        // Inputs that once failed are kept as they turn up; seeds always exist.
        if (std::string(kind) == "seeds") {
            EXPECT_FALSE(files.empty());
        }
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                      0);
        }
    }
}
