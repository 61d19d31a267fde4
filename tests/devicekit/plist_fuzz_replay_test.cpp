// Runs the plist fuzz target over its seeds and over every input that once
// failed, without libFuzzer: the normal suite (and its sanitizer stage) keeps
// them fixed. Its checks abort on a violation.

#include <gtest/gtest.h>

#include "fuzz_corpus.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(PlistFuzzCorpus, EveryKeptInputRunsCleanly)
{
    for (const char* kind : {"seeds", "regressions"}) {
        const std::vector<std::string> files = KeptFuzzInputs("plist", kind);
        EXPECT_FALSE(files.empty()) << kind;
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            const std::string bytes = ReadFuzzInput(file);
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                      0);
        }
    }
}
