// Runs the keybag fuzz target over its seeds and over every input that once
// failed, without libFuzzer: the normal suite (and its sanitizer stage) keeps
// them fixed. Its checks abort on a violation.

#include <gtest/gtest.h>

#include "../fuzz_corpus.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(KeybagFuzzCorpus, EveryKeptInputRunsCleanly)
{
    for (const char* kind : {"seeds", "regressions"}) {
        const std::vector<std::string> files = KeptFuzzInputs("keybag", kind);
        // Inputs that once failed are kept as they turn up; seeds always exist.
        if (std::string(kind) == "seeds") {
            EXPECT_FALSE(files.empty());
        }
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            const std::string bytes = ReadFuzzInput(file);
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                      0);
        }
    }
}
