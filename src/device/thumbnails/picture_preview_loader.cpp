#include "device/thumbnails/picture_preview_loader.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <devicekit/devicekit.h>
#include <wx/event.h>
#include <wx/thread.h>

#include "app/base/product_paths.h"
#include "device/device_table.h"
#include "device/thumbnails/picture_thumbnail.h"
#include "device/worker_thread.h"
#include "device/worker_threads.h"

namespace fs = std::filesystem;

// What the loader and its worker share. The folder and the event id are set
// before the worker starts and never change.
struct PreviewLoaderState {
    ~PreviewLoaderState();

    wxMutex mutex;
    wxCondition wake{mutex};
    bool stop = false;                // guarded by mutex
    bool pending = false;             // guarded by mutex: request waits to be taken
    PreviewRequest request;           // guarded by mutex
    unsigned requestGeneration = 0;   // guarded by mutex
    wxEvtHandler* receiver = nullptr; // guarded by mutex
    // Raised (under mutex) by every Load and Cancel; read without it by
    // the worker's copy, to abandon what is no longer wanted.
    std::atomic<unsigned> generation{0};
    std::atomic<int> copyPercent{-1};
    int eventId = 0;
    std::string folder;
    // The device of the first copy; the worker's own.
    wxString deviceId;
};

PreviewLoaderState::~PreviewLoaderState()
{
    if (folder.empty())
        return;
    std::error_code error;
    fs::remove_all(fs::u8path(folder), error);
}

namespace {

// The name of the copy in the temporary folder: one at a time, so one name
// does; what the file is, the decoder tells from its first bytes.
const char kCopyName[] = "picture";

// The folders are named "preview-<process id>-XXXXXX", so that one left by
// a program that was killed or crashed can be told from one in use.
const char kFolderPrefix[] = "preview-";

// Removes the preview folders of programs no longer running; another
// running copy of the program keeps its own. Only a real folder of that name
// is removed, never what a link leads to.
void RemoveAbandonedFolders(const std::string& cache)
{
    std::error_code error;
    for (fs::directory_iterator entry(fs::u8path(cache), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, sizeof kFolderPrefix - 1, kFolderPrefix) != 0)
            continue;
        char* rest = nullptr;
        const long owner = std::strtol(name.c_str() + sizeof kFolderPrefix - 1, &rest, 10);
        if (owner <= 0 || rest == nullptr || *rest != '-' || owner == static_cast<long>(getpid()))
            continue;
        if (kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        if (fs::is_directory(fs::symlink_status(entry->path(), ignored)))
            fs::remove_all(entry->path(), ignored);
    }
}

std::string MakeTemporaryFolder()
{
    const wxString cache = GetUserCacheDir();
    if (cache.empty())
        return std::string();
    RemoveAbandonedFolders(cache.utf8_string());
    const std::string pattern = cache.utf8_string() + "/" + kFolderPrefix +
                                std::to_string(static_cast<long>(getpid())) + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) != nullptr ? std::string(name.data()) : std::string();
}

void RemoveCopy(const std::string& path)
{
    std::error_code error;
    fs::remove(fs::u8path(path), error);
}

// What a copy under way checks at each progress report. The library's
// progress callback takes no argument of ours, so the worker points its own
// thread's watch at it for the length of the copy.
struct CopyWatch {
    const std::atomic<unsigned>* current;
    unsigned generation;
    std::uint64_t limit;
    std::atomic<int>* percent;
    bool tooLarge = false;
};

thread_local CopyWatch* activeCopy = nullptr;

int WatchCopy(std::uint64_t total, std::uint64_t done)
{
    CopyWatch* watch = activeCopy;
    if (watch == nullptr)
        return 0;
    if (watch->current->load() != watch->generation)
        return POD_COPY_ABANDONED; // the preview has moved on
    if (std::max(total, done) > watch->limit) {
        watch->tooLarge = true;
        return POD_COPY_ABANDONED;
    }
    watch->percent->store(total > 0 ? static_cast<int>(std::min(done, total) * 100 / total) : -1);
    return 0;
}

enum class Copied { Done, Overtaken, TooLarge, Failed };

Copied CopyOffDevice(PreviewLoaderState& state, const wxString& devicePath, const std::string& local,
                     unsigned generation, std::uint64_t limit)
{
    CopyWatch watch{&state.generation, generation, limit, &state.copyPercent};
    int result = POD_COPY_FAILED;
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        const DeviceSlot* slot = CurrentSlot(deviceTable);
        if (slot == nullptr || slot->device == nullptr)
            return Copied::Failed;
        if (state.deviceId.empty())
            state.deviceId = slot->deviceId;
        else if (slot->deviceId != state.deviceId)
            return Copied::Failed;
        activeCopy = &watch;
        result = slot->device->CopyFileToLocal(slot->device, devicePath.utf8_str(), local.c_str(), &WatchCopy);
        activeCopy = nullptr;
    }
    if (result == POD_COPY_ABANDONED)
        return watch.tooLarge ? Copied::TooLarge : Copied::Overtaken;
    std::error_code error;
    const fs::path path = fs::u8path(local);
    if (result != POD_COPY_OK || !fs::is_regular_file(fs::symlink_status(path, error))) {
        RemoveCopy(local);
        return Copied::Failed;
    }
    // A copy that arrived larger than it may be is not decoded.
    if (fs::file_size(path, error) > limit || error) {
        RemoveCopy(local);
        return Copied::TooLarge;
    }
    return Copied::Done;
}

PreviewOutcome LoadPreview(PreviewLoaderState& state, const PreviewRequest& request, unsigned generation,
                           FittedPicture& fitted)
{
    const std::uint64_t limit = PreviewByteLimit(request.film);
    if (request.listedSize > limit)
        return PreviewOutcome::TooLarge;
    if (state.folder.empty())
        return PreviewOutcome::NotCopied;
    const std::string local = state.folder + "/" + kCopyName;
    RemoveCopy(local);
    state.copyPercent.store(-1);
    switch (CopyOffDevice(state, request.devicePath, local, generation, limit)) {
    case Copied::Done:
        break;
    case Copied::TooLarge:
        return PreviewOutcome::TooLarge;
    case Copied::Overtaken:
    case Copied::Failed:
        return PreviewOutcome::NotCopied;
    }
    // Decoding a large picture takes a while: not for one no longer wanted.
    if (state.generation.load() != generation) {
        RemoveCopy(local);
        return PreviewOutcome::NotCopied;
    }
    FitLimits limits;
    limits.box = request.box;
    limits.maxSourceBytes = limit;
    limits.pixelBudget = kThumbnailPixelBudget;
    const bool decoded = DecodePictureFileToFit(local, limits, fitted);
    RemoveCopy(local);
    return decoded ? PreviewOutcome::Shown : PreviewOutcome::NotDecoded;
}

// Queues the result when it is still the one wanted and the receiver is
// there. The worker keeps no share of it once it is queued.
void Deliver(PreviewLoaderState& state, std::shared_ptr<PreviewResult> result)
{
    wxMutexLocker lock(state.mutex);
    if (state.receiver == nullptr || state.generation.load() != result->generation)
        return;
    auto* event = new wxThreadEvent(wxEVT_THREAD, state.eventId);
    event->SetPayload(PreviewResultPtr(std::move(result)));
    wxQueueEvent(state.receiver, event);
}

void RunPreviewLoader(PreviewLoaderState& state)
{
    for (;;) {
        PreviewRequest request;
        unsigned generation = 0;
        {
            wxMutexLocker lock(state.mutex);
            while (!state.stop && !state.pending)
                state.wake.Wait();
            if (state.stop)
                return;
            request = state.request;
            generation = state.requestGeneration;
            state.pending = false;
        }
        auto result = std::make_shared<PreviewResult>();
        result->generation = generation;
        result->outcome = LoadPreview(state, request, generation, result->fitted);
        Deliver(state, std::move(result));
    }
}

class PreviewLoaderThread : public WorkerThread {
public:
    explicit PreviewLoaderThread(std::shared_ptr<PreviewLoaderState> state) : state_(std::move(state)) {}

protected:
    ExitCode Entry() override
    {
        RunPreviewLoader(*state_);
        // The thread object lives on until it is joined; the state (and
        // the folder) need not.
        state_.reset();
        return 0;
    }

private:
    std::shared_ptr<PreviewLoaderState> state_;
};

void StopLoader(PreviewLoaderState& state)
{
    wxMutexLocker lock(state.mutex);
    state.stop = true;
    state.receiver = nullptr;
    ++state.generation;
    state.wake.Broadcast();
}

} // namespace

std::uint64_t PreviewByteLimit(bool film)
{
    return film ? kMaxPreviewFilmBytes : kMaxThumbnailSourceBytes;
}

PicturePreviewLoader::PicturePreviewLoader(wxEvtHandler* receiver, int eventId)
    : state_(std::make_shared<PreviewLoaderState>())
{
    state_->receiver = receiver;
    state_->eventId = eventId;
    state_->folder = MakeTemporaryFolder();
    if (state_->folder.empty())
        return;
    const std::weak_ptr<PreviewLoaderState> weak = state_;
    running_ = WorkerThreads::Get().Start(std::make_unique<PreviewLoaderThread>(state_), [weak] {
        if (const std::shared_ptr<PreviewLoaderState> state = weak.lock())
            StopLoader(*state);
    });
}

PicturePreviewLoader::~PicturePreviewLoader()
{
    StopLoader(*state_);
}

unsigned PicturePreviewLoader::Load(const PreviewRequest& request)
{
    wxMutexLocker lock(state_->mutex);
    const unsigned generation = ++state_->generation;
    state_->copyPercent.store(-1); // what the last copy reached is not this one's
    if (!running_) {
        if (state_->receiver != nullptr) {
            auto result = std::make_shared<PreviewResult>();
            result->generation = generation;
            auto* event = new wxThreadEvent(wxEVT_THREAD, state_->eventId);
            event->SetPayload(PreviewResultPtr(std::move(result)));
            wxQueueEvent(state_->receiver, event);
        }
        return generation;
    }
    state_->request = request;
    state_->requestGeneration = generation;
    state_->pending = true;
    state_->wake.Signal();
    return generation;
}

void PicturePreviewLoader::Cancel()
{
    wxMutexLocker lock(state_->mutex);
    ++state_->generation;
    state_->pending = false;
}

bool PicturePreviewLoader::IsCurrent(unsigned generation) const
{
    return state_->generation.load() == generation;
}

int PicturePreviewLoader::CopyPercent() const
{
    return state_->copyPercent.load();
}

wxString PicturePreviewLoader::GetTemporaryFolder() const
{
    return wxString::FromUTF8(state_->folder);
}
