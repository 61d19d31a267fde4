#pragma once
// A worker that runs one thumbnail loader with the generation number its
// creator read (see picture_loader.h); DoLoadCameraRollPicture and
// DoLoadPhotoPicture only choose the kind. StartPictureLoader hands it to the
// worker owner, which joins it once it has ended.

#include <memory>

#include "device/worker_thread.h"

struct PictureLoaderKind;

class PictureLoaderThread : public WorkerThread {
public:
    PictureLoaderThread(const PictureLoaderKind& kind, int generation);

protected:
    ExitCode Entry() override;

private:
    const PictureLoaderKind& kind_;
    const int generation_;
};

// Runs the loader; false when its thread could not run. Asking it to stop
// takes the loaders' receiver away, which wakes and ends every loader.
bool StartPictureLoader(std::unique_ptr<PictureLoaderThread> loader);

// Loaders of both kinds whose loop has not ended yet.
int RunningPictureLoaders();

// Waits until no loader loop runs, at most timeoutMs; true when none is left.
// Loaders never wait for the user-interface thread once their receiver is
// gone, so it may wait here.
bool WaitForPictureLoaders(int timeoutMs);
