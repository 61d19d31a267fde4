/*
 * Gives each of the two thumbnail loaders one static PictureLoaderKind. It binds references to
 * that loader's process-wide generation number, mutexes and conditions, its request and delivery
 * event ids, its cache folder name and an optional trace line. IsCurrent and CurrentGeneration
 * read the generation under its mutex, so a loader can compare the number it started with against
 * the latest.
 */
#include "device/thumbnails/picture_loader_kind.h"

#include "device/sync_objects.h"
#include "device/thread_events.h"

bool PictureLoaderKind::IsCurrent(int number) const
{
    // wxMutex is not recursive by default, so these must not be called while the caller already
    // holds generationMutex; TakeAnswer, which holds it, reads generation directly.
    wxMutexLocker lock(generationMutex);
    return generation == number;
}

int PictureLoaderKind::CurrentGeneration() const
{
    wxMutexLocker lock(generationMutex);
    return generation;
}

const PictureLoaderKind& CameraRollLoaderKind()
{
    // Built on the first call; the references it holds name process-wide objects that live as long
    // as any thread uses them.
    static const PictureLoaderKind kind{cameraRollGenerationMutex,
                                        cameraRollGeneration,
                                        cameraRollRequestMutex,
                                        cameraRollRequestCondition,
                                        cameraRollDeliveryMutex,
                                        cameraRollDeliveryCondition,
                                        ID_CAMERA_ROLL_NEXT,
                                        ID_CAMERA_ROLL_LOADED,
                                        "camera-roll",
                                        nullptr};
    return kind;
}

const PictureLoaderKind& PhotoLoaderKind()
{
    static const PictureLoaderKind kind{photoGenerationMutex,
                                        photoGeneration,
                                        photoRequestMutex,
                                        photoRequestCondition,
                                        photoDeliveryMutex,
                                        photoDeliveryCondition,
                                        ID_PHOTO_NEXT,
                                        ID_PHOTO_LOADED,
                                        "photo",
                                        "Entry DoLoadPhotoPicture::Entry()"};
    return kind;
}
