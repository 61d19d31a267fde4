#ifndef DEVICEKIT_DEVICEKIT_H
#define DEVICEKIT_DEVICEKIT_H
/*
 * The device library's public boundary: the only header the program includes.
 *
 * Three services, all reached through plain tables of function pointers:
 *   - the device service lists, opens and reads devices and copies files off them;
 *   - the content service returns contacts, messages, notes and bookmarks as
 *     linked records;
 *   - the packing function turns a folder into one ZIP file.
 *
 * Every string that crosses is UTF-8. Property lists are libplist nodes owned
 * by the caller (free with plist_free); strings read out of them with
 * plist_get_string_val are released with free(). Records of the content
 * service are owned by the library and released with the service's Free*
 * entries.
 */

#include <plist/plist.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Initialize results. Any other value means the device could not be used. */
enum {
    POD_INIT_READY = 0,
    POD_INIT_NO_DEVICE = 3,
    POD_INIT_LOCKED = 4,
    POD_INIT_PASSWORD_NEEDED = 5, /* an encrypted backup not yet unlocked this session (UnlockBackup) */
    /* A connected device that does not trust this computer yet: */
    POD_INIT_TRUST_PENDING = 6, /* its "Trust this computer?" question is showing */
    POD_INIT_TRUST_DENIED = 7,  /* the user answered "Don't Trust" */
    POD_INIT_NOT_PAIRED = 8     /* it is not paired with this computer (pairing was removed or reset) */
};

/* Copy results. */
enum {
    POD_COPY_OK = 0,
    POD_COPY_FAILED = -1,    /* nothing to copy at that path, or the target could not be written */
    POD_COPY_ABANDONED = -2, /* the progress callback asked to stop */
    POD_COPY_INCOMPLETE = -3 /* part of a folder could not be read; nothing was copied */
};

/* Progress of a copy: total then done, in bytes. Return 0 to go on, -2 to
 * abandon the copy (nothing is left at the target then). */
typedef int (*PodProgressCallback)(uint64_t total, uint64_t done);

typedef struct PodDevice PodDevice;

/* An open device. Every entry takes the device itself first. */
struct PodDevice {
    void* impl; /* the library's own state */

    /* Prepares the device with a working folder; POD_INIT_* result. */
    int (*Initialize)(PodDevice* device, const char* workingFolder);
    /* dict: "DeviceName", "Type", "Version", "SerialNumber" (strings);
     * "Catacity", "Audio", "Video", "Photos", "Others", "Available" (uint bytes).
     * A backup has no storage figures; instead: "BackupDate" (string,
     * "YYYY-MM-DD HH:MM", local time), "BackupComplete", "BackupEncrypted" (bool),
     * "BackupSize" (uint bytes on disk).
     * A connected device adds "Connection" ("USB" or "Network") and, when its
     * contacts, messages, notes and bookmarks come from its newest backup,
     * "RecordsBackupDate" (string, "YYYY-MM-DD HH:MM", local time); without a
     * usable backup that key is absent and those lists are empty. */
    plist_t (*GetDeviceInfo)(PodDevice* device);
    /* Copies one file; the target appears only when the copy is complete, so a
     * failed or abandoned copy leaves nothing. Progress is reported after every
     * 256 KiB and at the end. Returns a POD_COPY_* result. */
    int (*CopyFileToLocal)(PodDevice* device, const char* devicePath, const char* localPath,
                           PodProgressCallback progress);
    /* Copies a folder tree into localFolder (created; it must not exist yet),
     * again all or nothing: a tree that cannot be read completely gives
     * POD_COPY_INCOMPLETE. Returns a POD_COPY_* result. */
    int (*CopyFolderToLocal)(PodDevice* device, const char* devicePath, const char* localFolder,
                             PodProgressCallback progress);

    /* Media lists: dict {"number": uint, "item": [ {title, genre, artist, album, path: string;
     * time: uint ms; size: uint bytes} ]}. Null when the category is absent. */
    plist_t (*GetMusic)(PodDevice* device, int reserved1, int reserved2);
    /* array of {"name": string, "number": uint, "item": [media items]} */
    plist_t (*GetPlaylists)(PodDevice* device, int reserved1, int reserved2);
    plist_t (*GetMovies)(PodDevice* device, int reserved1, int reserved2);
    plist_t (*GetPodcasts)(PodDevice* device, int reserved1, int reserved2);
    plist_t (*GetTvShows)(PodDevice* device, int reserved1, int reserved2);
    plist_t (*GetAudiobooks)(PodDevice* device, int reserved1, int reserved2);
    /* dict {"number", "item": [ {name, title, path: string; time, size: uint} ]} */
    plist_t (*GetVoiceMemos)(PodDevice* device, int reserved1, int reserved2);
    plist_t (*GetRingtones)(PodDevice* device, int reserved1, int reserved2);
    /* Picture lists: dict {"number", "item": [ {path, time: string; size: uint} ]} */
    plist_t (*GetPhotos)(PodDevice* device);
    /* array of {"catalog": string, "number": uint, "item": [ {title, genre, artist, album, path} ]} */
    plist_t (*GetBooks)(PodDevice* device, int reserved1, int reserved2);
    plist_t (*GetCameraRoll)(PodDevice* device, int reserved1, int reserved2);
    /* Nonzero when the item is stored on the device as a folder. */
    int (*IsFolder)(PodDevice* device, const char* devicePath);
    /* Copies a small picture of a camera-roll or photo item (JPEG or PNG): the
     * thumbnail the device keeps of it, or the preview embedded in the
     * picture, without reading the whole original. POD_COPY_FAILED when the
     * device has none (copy the whole picture then); same target rules as
     * CopyFileToLocal. May be null. */
    int (*CopyThumbnailToLocal)(PodDevice* device, const char* devicePath, const char* localPath);
};

typedef struct PodDeviceService {
    /* array of dicts {"type": string, "value": string (device id)}; caller frees.
     * Folder devices come from the HANDOVER_DEVICES variable, read on every call;
     * a device id is always a safe single path component. A folder there that
     * holds a Manifest.db is a backup (type "backup"); backups are also found in
     * the standard places and in the folders given to SetBackupFolders.
     *
     * Connected devices (through usbmuxd) come first, with type "usb", or
     * "network" for a device usbmuxd reaches over the network; their id is the
     * device's unique id. */
    plist_t (*ListDevices)(void);
    /* Never null for an id that the last ListDevices returned (while its folder
     * stays listed); null for an unknown one. */
    PodDevice* (*OpenDevice)(const char* deviceId, const char* type);
    void (*CloseDevice)(PodDevice* device);
} PodDeviceService;

PodDeviceService* CreatePodDeviceService(void);
void FreePodDeviceService(PodDeviceService* service);

/* Connected devices coming and going. The callback runs on a thread of the
 * library: it must only hand the news on (queue an event), never call back
 * into the library. deviceId may be null. */
enum { POD_EVENT_ADDED = 1, POD_EVENT_REMOVED = 2, POD_EVENT_PAIRED = 3 };
typedef void (*PodDeviceEventCallback)(int event, const char* deviceId, void* context);
/* One subscriber at a time; a new one replaces the old. 0 when subscribed
 * (usbmuxd need not be running yet: the library keeps trying). */
int SubscribeDeviceEvents(PodDeviceEventCallback callback, void* context);
/* Stops the events; when it returns, the callback is no longer running. */
void UnsubscribeDeviceEvents(void);

/* Backups: where to look beyond HANDOVER_DEVICES and the standard places.
 * folders is a list separated by ':'; each is a backup (it holds Manifest.db)
 * or a folder of backups (one per subfolder). Replaces the earlier list;
 * null or "" clears it. */
void SetBackupFolders(const char* folders);

/* Unlock results. */
enum { POD_UNLOCK_OK = 0, POD_UNLOCK_WRONG_PASSWORD = 1, POD_UNLOCK_FAILED = -1 };

/* Opens the encrypted backup with this id for the rest of the session: the
 * key derived from the password is kept in memory only, and the next
 * OpenDevice/Initialize of the backup answers POD_INIT_READY. Takes seconds
 * (the derivation is slow by design): call it off the window's thread.
 * A backup that is not encrypted answers POD_UNLOCK_OK. */
int UnlockBackup(const char* deviceId, const char* password);

/* Content-service records. Texts may be null (shown as empty). Fields after
 * `next` are zero/null where a source has nothing to say. */

/* What a property is (backups know it; folder devices leave it 0). */
enum {
    HANDOVER_PROPERTY_OTHER = 0,
    HANDOVER_PROPERTY_PHONE = 1,
    HANDOVER_PROPERTY_EMAIL = 2,
    HANDOVER_PROPERTY_ADDRESS = 3,
    HANDOVER_PROPERTY_URL = 4
};

typedef struct HandoverProperty {
    const char* label; /* shown as the property's type, a word ("Mobile", "home") */
    const char* value; /* an address as its lines joined with ", " */
    struct HandoverProperty* next;
    int kind; /* HANDOVER_PROPERTY_* */
} HandoverProperty;

typedef struct HandoverContact {
    const char* name;
    HandoverProperty* properties;
    struct HandoverContact* next;
    const unsigned char* picture; /* the contact's picture (JPEG or PNG bytes) or null */
    int pictureSize;
} HandoverContact;

typedef struct HandoverMessage {
    const char* text;
    const char* dateTime; /* "YYYY-MM-DD HH:MM:SS", local time */
    int sent;             /* nonzero sent, zero received */
    struct HandoverMessage* next;
    const char* sender;      /* who sent a received message (name or handle); null when sent */
    const char* attachments; /* one line per attachment: "name (type)"; null without */
    const char* reactions;   /* one line per reaction to it: "Loved by Alice"; null without */
} HandoverMessage;

typedef struct HandoverConversation {
    const char* phoneNumber; /* the handle (number or address); a group's chat identifier */
    const char* name;
    HandoverMessage* messages;
    struct HandoverConversation* next;
    const char* members; /* a group chat's members, joined with ", "; null for a chat of two */
} HandoverConversation;

typedef struct HandoverNote {
    const char* title;
    const char* content;
    const char* contentType;
    struct HandoverNote* next;
    const char* folder;   /* null when unknown */
    const char* created;  /* "YYYY-MM-DD HH:MM:SS", local time; null when unknown */
    const char* modified; /* likewise */
    int locked;           /* nonzero: password-protected; content is null */
} HandoverNote;

typedef struct HandoverCall {
    const char* address;  /* the number or address */
    const char* name;     /* the contact's name, when one has the number */
    const char* dateTime; /* "YYYY-MM-DD HH:MM:SS", local time */
    int duration;         /* seconds */
    int outgoing;         /* nonzero: the user called */
    int answered;         /* nonzero: the call was taken */
    const char* kind;     /* "Phone", "FaceTime Video", "FaceTime Audio" */
    struct HandoverCall* next;
} HandoverCall;

typedef struct HandoverBookmark {
    struct HandoverBookmark* parent;
    struct HandoverBookmark* firstChild;
    const char* title;
    const char* url; /* null for a folder */
    struct HandoverBookmark* nextSibling;
} HandoverBookmark;

typedef struct HandoverService {
    /* Each takes a reserved null first, the device id, and receives the record count. */
    HandoverContact* (*GetContacts)(void* reserved, const char* deviceId, int* count);
    HandoverConversation* (*GetMessages)(void* reserved, const char* deviceId, int* count,
                                         HandoverContact* contacts);
    HandoverNote* (*GetNotes)(void* reserved, const char* deviceId, int* count);
    /* The root of the tree (a folder node); count is the number of bookmarks with a URL. */
    HandoverBookmark* (*GetBookmarks)(void* reserved, const char* deviceId, int* count);

    /* Release lists returned above (null is accepted). */
    void (*FreeContacts)(HandoverContact* head);
    void (*FreeMessages)(HandoverConversation* head);
    void (*FreeNotes)(HandoverNote* head);
    void (*FreeBookmarks)(HandoverBookmark* root);

    /* Call history (backups only; null and 0 elsewhere), newest first. A call
     * whose number a contact has takes that contact's name. */
    HandoverCall* (*GetCalls)(void* reserved, const char* deviceId, int* count, HandoverContact* contacts);
    void (*FreeCalls)(HandoverCall* head);
} HandoverService;

HandoverService* CreateHandoverService(void);
void FreeHandoverService(HandoverService* service);

/* Packs the contents of sourceFolder into one ZIP file at targetFile. A folder
 * holding an EPUB "mimetype" file gives a valid EPUB container (mimetype first,
 * stored). Returns 0 on success. */
int PackFolder(const char* sourceFolder, const char* targetFile);

#ifdef __cplusplus
}
#endif

#endif /* DEVICEKIT_DEVICEKIT_H */
