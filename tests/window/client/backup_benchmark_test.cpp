// Benchmark, not a timed test: a large backup opened as a device and its
// messages shown. Runs only when HANDOVER_LARGE_BACKUP names the large
// synthetic backup's folder (make -C build demo-backup-large); with
// HANDOVER_LARGE_ENCRYPTED_BACKUP and HANDOVER_LARGE_BACKUP_PASSWORD it also
// times an encrypted one, with the key derivation measured on its own.
// Prints the figures; fails only when the backup does not open.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/thread.h>

#include "device/detection/detection.h"
#include "device/device_table.h"
#include "support/gui_test.h"
#include "window/client/content_list_ctrl.h"
#include "window/client/device_content_view.h"
#include "window/client/tw_kind_message_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int MessageCount(const HandoverConversation* conversation)
{
    int count = 0;
    for (const HandoverMessage* message = conversation->messages; message; message = message->next)
        ++count;
    return count;
}

struct Figures {
    double detectionMs = 0; // open the backup and read every category
    double listMs = 0;      // the conversation list on screen
    double longestMs = 0;   // the longest conversation on screen
    int conversations = 0;
    int longest = 0;
};

// Detects the backup, then shows its conversation list and its longest
// conversation in a window.
Figures OpenAndShowMessages()
{
    Figures figures;
    Clock::time_point start = Clock::now();
    RunDetection(nullptr);
    figures.detectionMs = MillisecondsSince(start);

    const HandoverConversation* head = nullptr;
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        if (deviceTable.deviceCount > 0 && deviceTable.slots[0].inUse) {
            head = deviceTable.slots[0].messages;
            figures.conversations = deviceTable.slots[0].messageCount;
        }
    }
    if (!head)
        return figures;
    const HandoverConversation* longest = head;
    for (const HandoverConversation* c = head; c; c = c->next) {
        if (MessageCount(c) > MessageCount(longest))
            longest = c;
    }
    figures.longest = MessageCount(longest);

    TestFrame frame(wxSize(900, 600));
    auto* view = new DeviceContentView(nullptr, frame.Parent(), wxPoint(0, 0), wxSize(900, 600));
    if (!frame.ShowAndWait())
        return figures;
    start = Clock::now();
    view->LoadConversationRows(head);
    view->SwitchView(DeviceContentView::kMessagePanel);
    frame->Update();
    PumpPendingEvents();
    figures.listMs = MillisecondsSince(start);

    start = Clock::now();
    view->GetMessageWindow()->ShowConversation(longest);
    view->GetMessageWindow()->Update();
    PumpPendingEvents();
    figures.longestMs = MillisecondsSince(start);
    return figures;
}

void Print(const char* what, const Figures& figures)
{
    std::printf("%s: opened and read in %.0f ms; %d conversations listed in %.0f ms (%.0f ms in all); "
                "a conversation of %d messages shown in %.0f ms\n",
                what, figures.detectionMs, figures.conversations, figures.listMs,
                figures.detectionMs + figures.listMs, figures.longest, figures.longestMs);
}

} // namespace

TEST(BackupBenchmark, LargeBackup)
{
    const char* folder = std::getenv("HANDOVER_LARGE_BACKUP");
    if (folder == nullptr)
        GTEST_SKIP() << "HANDOVER_LARGE_BACKUP is not set";
    setenv("HANDOVER_DEVICES", folder, 1);
    const Figures figures = OpenAndShowMessages();
    Print("backup", figures);
    EXPECT_GT(figures.conversations, 0);
}

TEST(BackupBenchmark, LargeEncryptedBackup)
{
    const char* folder = std::getenv("HANDOVER_LARGE_ENCRYPTED_BACKUP");
    const char* password = std::getenv("HANDOVER_LARGE_BACKUP_PASSWORD");
    if (folder == nullptr || password == nullptr)
        GTEST_SKIP() << "HANDOVER_LARGE_ENCRYPTED_BACKUP or HANDOVER_LARGE_BACKUP_PASSWORD is not set";
    setenv("HANDOVER_DEVICES", folder, 1);
    PodDeviceService* service = CreatePodDeviceService();
    plist_t list = service->ListDevices();
    ASSERT_EQ(plist_array_get_size(list), 1u);
    char* id = nullptr;
    plist_get_string_val(plist_dict_get_item(plist_array_get_item(list, 0), "value"), &id);
    const Clock::time_point start = Clock::now();
    const int unlocked = UnlockBackup(id, password);
    const double derivationMs = MillisecondsSince(start);
    free(id);
    plist_free(list);
    FreePodDeviceService(service);
    ASSERT_EQ(unlocked, POD_UNLOCK_OK);

    const Figures figures = OpenAndShowMessages();
    std::printf("encrypted backup: key derivation %.0f ms\n", derivationMs);
    Print("encrypted backup", figures);
    EXPECT_GT(figures.conversations, 0);
}
