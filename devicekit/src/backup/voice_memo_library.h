#ifndef DEVICEKIT_BACKUP_VOICE_MEMO_LIBRARY_H
#define DEVICEKIT_BACKUP_VOICE_MEMO_LIBRARY_H
// What the voice-memo database of a backup (Recordings.db, or
// CloudRecordings.db on newer systems) knows of each recording: the name the
// user gave it, when it was recorded and how long it is. The audio files are
// in the backup beside it; this only describes them.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace devicekit {

struct VoiceMemoInfo {
    std::string title;           // the user's name for it; empty when none
    std::int64_t created = 0;    // Unix seconds; 0 when unknown
    std::int64_t durationMs = 0; // 0 when unknown
};

class VoiceMemoLibrary {
public:
    // Each recording by its file name ("20240102 101500.m4a"). Empty when
    // the file is not a readable voice-memo database.
    static std::unordered_map<std::string, VoiceMemoInfo> Read(const std::string& path);

    // A stored length beyond this is damage, and reads as unknown.
    static constexpr double kMaxDurationSeconds = 1e7;
};

} // namespace devicekit

#endif
