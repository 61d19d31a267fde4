// The fuzz target of a backup's databases: any bytes as the file every
// database reader is given, checked by backup_fuzz_checks.cpp. Built with
// libFuzzer by the HANDOVER_FUZZ option (scripts/fuzz.sh).

#include "backup_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return devicekit::fuzz::CheckBackupDatabase(data, size);
}
