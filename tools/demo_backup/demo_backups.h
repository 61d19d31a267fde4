#ifndef DEMO_BACKUP_DEMO_BACKUPS_H
#define DEMO_BACKUP_DEMO_BACKUPS_H
// The demo backups, each written afresh into its folder:
//   backup             a complete plain backup of an iOS 17 phone
//   backup-ios12       an older phone's backup, newest messages only in the log
//   backup-encrypted   encrypted with the password "corvane" (few rounds), with calls
//   backup-incomplete  a backup that stopped part way, files missing
//   backup-hostile     rows and files made to trip a careless reader

#include <string>
#include <vector>

class DemoBackups {
public:
    static const std::vector<std::string>& Names();
    // False for an unknown name or when a file could not be written.
    static bool Write(const std::string& name, const std::string& folder);

    static constexpr const char* kPassword = "corvane";
};

#endif
