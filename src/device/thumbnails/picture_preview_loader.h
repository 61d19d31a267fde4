#pragma once
// The picture preview's loader: one worker that copies the picture the
// preview shows off the device chosen in the DeviceTable into a private
// temporary folder (made below GetUserCacheDir()) and decodes it there to
// fit the preview's window (common/picture_fit_decoder.h), so that the
// window never waits for either.
//
// The window asks with Load. Each request gets the next generation number
// and overtakes the one before it: a request not yet begun is never begun,
// a copy under way is abandoned at its next progress report, and a result
// that still comes back is not queued. Results arrive as wxThreadEvents
// queued to the receiver with the event id given, their payload a
// PreviewResultPtr; one queued just before its request was overtaken may
// still arrive, so the receiver keeps only those IsCurrent accepts.
//
// The temporary folder is "preview-<process id>-XXXXXX" below the cache
// folder; making one removes those that programs no longer running left
// behind (killed, or crashed).
//
// The window owns the loader; the loader and its worker share their state.
// The destructor overtakes the current request, takes the receiver away (so
// nothing is queued to a window that is gone) and asks the worker to end;
// whichever of the two lets go last removes the temporary folder. The
// worker belongs to WorkerThreads, which joins it.
//
// Copies keep the thumbnail loaders' rule: deviceTableMutex is held for
// each copy, so the device stays open meanwhile. The device of the first
// copy must still be the one chosen for every later copy.

#include <cstdint>
#include <memory>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "common/picture_fit_decoder.h"

class wxEvtHandler;
struct PreviewLoaderState;

// A film is copied whole for its frame; larger than this, it is not
// fetched. Pictures keep the thumbnails' limit (kMaxThumbnailSourceBytes).
constexpr std::uint64_t kMaxPreviewFilmBytes = std::uint64_t{1} << 30;

// The largest file the preview fetches for a picture or a film.
std::uint64_t PreviewByteLimit(bool film);

struct PreviewRequest {
    wxString devicePath;
    bool film = false; // a film may be larger than a picture
    // The size the device's list gives; 0 when it does not say. A size
    // over the limit is refused before anything is copied.
    std::uint64_t listedSize = 0;
    wxSize box; // the window's picture area
};

enum class PreviewOutcome {
    Shown,      // fitted holds the picture
    TooLarge,   // larger than the preview fetches
    NotCopied,  // the device did not give the file, or is no longer the one chosen
    NotDecoded, // not a picture or film the decoders read
};

struct PreviewResult {
    unsigned generation = 0;
    PreviewOutcome outcome = PreviewOutcome::NotCopied;
    FittedPicture fitted;
};

// Shared, so the event's payload can travel between threads; only the
// receiver's thread touches the picture once it is queued.
using PreviewResultPtr = std::shared_ptr<const PreviewResult>;

class PicturePreviewLoader {
public:
    // Makes the temporary folder and starts the worker. receiver gets the
    // results (on its own thread, the user interface's).
    PicturePreviewLoader(wxEvtHandler* receiver, int eventId);
    ~PicturePreviewLoader();
    PicturePreviewLoader(const PicturePreviewLoader&) = delete;
    PicturePreviewLoader& operator=(const PicturePreviewLoader&) = delete;

    // Asks for the picture; the request's generation number. Without a
    // worker or a folder the answer (NotCopied) is queued at once.
    unsigned Load(const PreviewRequest& request);
    // Overtakes the current request without another.
    void Cancel();
    bool IsCurrent(unsigned generation) const;

    // How much of the current request's copy has arrived, 0 to 100; -1
    // while the device has not said.
    int CopyPercent() const;

    // Empty when none could be made.
    wxString GetTemporaryFolder() const;

private:
    std::shared_ptr<PreviewLoaderState> state_;
    bool running_ = false;
};
