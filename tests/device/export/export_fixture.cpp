/*
 * Shared helpers for the export tests: a handler that counts export-finished events, devices
 * backed by temporary folders, detection of such folders, and a listing of a folder's entry names.
 * The completion arrives as a queued wx event, so WaitForFinished pumps the application's pending
 * events on the test thread and then joins the worker threads, which means no export is still
 * running when a test looks at the destination. DetectDevices has to run before an export asks for
 * device paths; TestFolderDevice maps each device path below its root's files folder.
 */
#include "export_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <wx/app.h>

#include "device/detection/detection.h"
#include "device/device_table.h"
#include "device/export/export_run.h"
#include "device/thread_events.h"
#include "device/worker_threads.h"
#include "support/temp_home.h"

FinishedRecorder::FinishedRecorder()
{
    // Each completion event adds one to the count and keeps the event's integer as the latest
    // outcome.
    Bind(EVT_EXPORT_FINISHED, [this](wxCommandEvent& event) {
        ++finished;
        lastOutcome = event.GetInt();
    });
}

// Polls every 5 ms for up to a minute; it succeeds only if exactly count events arrived and all
// worker threads join within 60 seconds, so an extra event also counts as a failure.
bool FinishedRecorder::WaitForFinished(int count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (finished < count && std::chrono::steady_clock::now() < deadline) {
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        if (finished < count)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return finished == count && WorkerThreads::Get().JoinAll(60000);
}

TestFolderDevice::TestFolderDevice(const std::string& hint) : root(MakeTempFolder(hint))
{
    std::filesystem::create_directories(root + "/files");
}

void TestFolderDevice::AddFile(const std::string& devicePath, const std::string& bytes) const
{
    WriteTextFile(LocalPath(devicePath), bytes);
}

std::string TestFolderDevice::LocalPath(const std::string& devicePath) const
{
    // Device paths start with a slash, so "/x/Song.mp3" maps to root + "/files/x/Song.mp3".
    return root + "/files" + devicePath;
}

void DetectDevices(const std::string& folders)
{
    // Left set, as in the program: an export asks whether its device is still
    // listed when a copy fails.
    setenv("HANDOVER_DEVICES", folders.c_str(), 1);
    RunDetection(nullptr);
    wxMutexLocker lock(deviceTable.deviceTableMutex);
    // The table's current index is pointed at its first slot once detection has filled the table.
    deviceTable.currentIndex = 0;
}

std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> names;
    // Lists one level only, names without paths; std::filesystem::directory_iterator throws if the
    // folder does not exist.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string DemoDevicePath(const std::string& name)
{
    // HANDOVER_STAGE_DIR is a string literal that joins the one after it at compile time.
    return HANDOVER_STAGE_DIR "/demo-devices/" + name;
}
