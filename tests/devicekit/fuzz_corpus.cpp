/*
 * Lists the kept inputs of one fuzz corpus folder under the source tree and reads each one whole
 * as raw bytes, so tests can replay them one at a time.
 */
#include "fuzz_corpus.h"

#include <dirent.h>

#include <fstream>
#include <iterator>

std::vector<std::string> KeptFuzzInputs(const std::string& corpus, const std::string& kind)
{
    const std::string folder = std::string(HANDOVER_SOURCE_DIR) + "/devicekit/fuzz/corpus/" + corpus + "/" + kind;
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            // Skips ".", ".." and hidden files; the order is whatever readdir gives, which POSIX
            // leaves unspecified.
            if (entry->d_name[0] != '.')
                files.push_back(folder + "/" + entry->d_name);
        }
        closedir(dir);
    }
    return files;
}

std::string ReadFuzzInput(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
