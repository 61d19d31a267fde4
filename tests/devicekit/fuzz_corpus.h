#pragma once
// The inputs kept beside a fuzz target (devicekit/fuzz/corpus/<name>/seeds and
// /regressions), for the tests that replay them without libFuzzer.

#include <string>
#include <vector>

// The files of one folder of a target's corpus ("seeds" or "regressions");
// none when the folder does not exist.
std::vector<std::string> KeptFuzzInputs(const std::string& corpus, const std::string& kind);

std::string ReadFuzzInput(const std::string& file);
