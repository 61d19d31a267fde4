// HTML pages of contacts, messages, notes and bookmarks, compared whole with
// the expected pages (merged into the small test template).
#include <cstdio>

#include <gtest/gtest.h>

#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "device/device_table.h"
#include "device/export/export_progress_state.h"
#include "device/export/export_run.h"
#include "device/export/html_export.h"
#include "device/export/html_export_request.h"
#include "device/export/html_picture.h"
#include "device/export/html_table_rows.h"
#include "device/sync_objects.h"
#include "export_fixture.h"
#include "support/read_only_folder.h"
#include "support/scoped_tmpfs.h"
#include "support/temp_home.h"

namespace {

// The folder holding the small template under data/ and the expected pages under expected/.
const std::string kTestData = HANDOVER_EXPORT_TEST_DATA;

// Records as the content service hands them out.
struct Records {
    HandoverProperty phone{"Phone", "+1 555 0100", nullptr, 0};
    HandoverProperty email{"Email", "tom&jerry@example.com", nullptr, 0};
    // The name holds '&' and quotes, which the page must escape. The properties start at phone and
    // go on to email, once the constructor links them.
    HandoverContact tom{"Tom & \"Jerry\"", &phone, nullptr, nullptr, 0};
    // Every field is null: a contact with no name or properties still has to give a row.
    HandoverContact nameless{nullptr, nullptr, nullptr, nullptr, 0};
    HandoverProperty address{"Address", "1 <Main> St", nullptr, 0};
    HandoverContact ann{"Ann", &address, nullptr, nullptr, 0};

    // The body is markup, and it must reach the page only as text.
    HandoverMessage script{
        "<script>alert(\"x\")</script>", "2024-03-12 10:15:00", 0, nullptr, nullptr, nullptr, nullptr};
    HandoverConversation olivia{"+1 555 0199", "Olivia O'Brien", &script, nullptr, nullptr};
    // A message with no body, chained after the sent one below.
    HandoverMessage empty{nullptr, "2024-03-13 08:00:00", 0, nullptr, nullptr, nullptr, nullptr};
    // The third field 1 marks a sent message and 0 a received one, as the translated rows below
    // show ("Gesendet", "Empfangen").
    HandoverMessage sent{"Fish & chips?", "2024-03-13 07:59:00", 1, &empty, nullptr, nullptr, nullptr};
    // A conversation with no name; its name column stays empty.
    HandoverConversation unknown{"+44 20 7946 0000", nullptr, &sent, nullptr, nullptr};

    HandoverNote plain{"Shopping", "Milk\nBread", "text/plain", nullptr, nullptr, nullptr, nullptr, 0};
    HandoverNote html{"Bold", "<b>bold</b> & more", "text/html", nullptr, nullptr, nullptr, nullptr, 0};

    // The bookmark tree: root has no parent, its first child chains on to news through the last
    // field, and paper sits below news.
    HandoverBookmark root{nullptr, nullptr, "Bookmarks", nullptr, nullptr};
    HandoverBookmark news{&root, nullptr, "News", nullptr, nullptr};
    HandoverBookmark corvane{&root, nullptr, "Corvane", "https://corvane.example/?a=1&b=2", &news};
    HandoverBookmark paper{&news, nullptr, "Paper", "https://news.example/", nullptr};

    // The links that point at members declared later are made here, once all members exist.
    Records()
    {
        phone.next = &email;
        root.firstChild = &corvane;
        news.firstChild = &paper;
    }
};

class HtmlExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The page texts are compared with English expectations.
        InstallLocale(kLanguageEnglish);
        // A stand-in installation whose template is the small test template.
        install = MakeTempFolder("html-install");
        WriteTextFile(install + "/template.html", ReadTextFile(kTestData + "/data/template.html"));
        // The template is looked up next to the executable's install folder. Pointing the path
        // into the temporary install makes the export read install/template.html, which some tests
        // remove or replace.
        SetExecutablePath(wxString::FromUTF8(install + "/bin/" HANDOVER_PROGRAM_NAME));
        destination = MakeTempFolder("html-to");
    }
    // Points back at the staged install, whose template DemoHtmlExport reads.
    void TearDown() override { SetExecutablePath(HANDOVER_STAGE_DIR "/bin/" HANDOVER_PROGRAM_NAME); }

    // The request keeps only the address of list, so list must outlive it. Progress and completion
    // go to this fixture's progress and finished.
    std::unique_ptr<HtmlExportRequest> Request(Category kind, const std::vector<RowRecord>& list,
                                               std::vector<unsigned> rows)
    {
        auto request = std::make_unique<HtmlExportRequest>();
        request->progressDialog = &progress;
        request->records = &list;
        request->destination = wxString::FromUTF8(destination);
        request->kind = kind;
        request->rowIndexes = std::move(rows);
        return request;
    }

    std::string install;
    std::string destination;
    Records records;
    FinishedRecorder finished;
    // Declared after finished so it is constructed after it; completion events reach finished
    // through it.
    ExportProgressState progress{&finished};
};

struct PageCase {
    Category kind;
    std::vector<RowRecord> list;
    std::vector<unsigned> rows;
    // The file name the export chooses for the kind.
    const char* page;     // written into the destination
    const char* expected; // under expected/
    const char* progress; // the kind's word left for the dialog
};

// The four pages are written in turn into one destination, each under its own file name, with no
// extra files left.
TEST_F(HtmlExportTest, PagesOfEachKindMatchTheExpectedPages)
{
    const Records& r = records;
    const PageCase cases[] = {
        // The third and first contact, numbered in export order; two properties give three rows.
        {Category::Contacts,
         {&r.tom, &r.nameless, &r.ann},
         {2, 0, 1},
         "Contacts.html",
         "contacts.html",
         "Contacts"},
        {Category::Messages, {&r.olivia, &r.unknown}, {0, 1}, "Messages.html", "messages.html", "Messages"},
        {Category::Notes, {&r.plain, &r.html}, {0, 1}, "Notes.html", "notes.html", "Note"},
        {Category::Bookmarks,
         {&r.root, &r.corvane, &r.news, &r.paper},
         {0, 1, 2, 3},
         "Safari.html",
         "bookmarks.html",
         "Safari"},
    };
    for (const PageCase& c : cases) {
        EXPECT_TRUE(ExportHtmlPage(Request(c.kind, c.list, c.rows))) << c.page;
        EXPECT_EQ(ReadTextFile(destination + "/" + c.page), ReadTextFile(kTestData + "/expected/" + c.expected))
            << c.page;
        // After each page the progress shows 50 percent and the kind's word.
        EXPECT_EQ(progress.GetPercent(), 50);
        EXPECT_EQ(progress.GetText(), c.progress);
    }
    EXPECT_EQ(FolderEntries(destination),
              (std::set<std::string>{"Contacts.html", "Messages.html", "Notes.html", "Safari.html"}));
    // One completion event is expected per page, four in all.
    EXPECT_TRUE(finished.WaitForFinished(4));
    EXPECT_EQ(finished.lastOutcome, kExportCompleted);
    // Each finished export leaves the stop flag set.
    EXPECT_TRUE(exportStopFlag.load());
    // The tally holds only one written page, so it reflects the last run, not all four.
    EXPECT_EQ(progress.GetTally().Written(), 1); // the last page
    EXPECT_FALSE(progress.GetTally().HasFailures());
}

// The header row and the Sent and Received words follow the locale. A conversation gives its own
// row, with "->" and "-" placeholders, then one row per message in chain order.
TEST_F(HtmlExportTest, HeadersAndMessageTypesAreTranslated)
{
    InstallLocale(kLanguageGerman);
    const std::vector<RowRecord> list{&records.unknown};
    // BuildHtmlRows gives the rows without writing a page; the first row is the header.
    const std::vector<std::string> rows = BuildHtmlRows(*Request(Category::Messages, list, {0}));
    InstallLocale(kLanguageEnglish);
    const std::vector<std::string> expected{
        "<tr><th>ID</th><th>Name</th><th>Telefonnummer</th><th>Nachrichten</th><th>Datum und Uhrzeit</th>"
        "<th>Typ</th><th>Text</th></tr>",
        "<tr><td>1</td><td></td><td>+44 20 7946 0000</td><td>-&gt;</td><td>-</td><td>-</td><td>-</td></tr>",
        "<tr><td></td><td></td><td></td><td>-&gt;</td><td>2024-03-13 07:59:00</td><td>Gesendet</td>"
        "<td>Fish &amp; chips?</td></tr>",
        "<tr><td></td><td></td><td></td><td>-&gt;</td><td>2024-03-13 08:00:00</td><td>Empfangen</td>"
        "<td></td></tr>",
    };
    EXPECT_EQ(rows, expected);
}

// An empty row list writes no file, yet the run still counts as successful and still sends its
// completion event.
TEST_F(HtmlExportTest, NoRowsWriteNoPageButStillFinish)
{
    const std::vector<RowRecord> list{&records.tom};
    EXPECT_TRUE(ExportHtmlPage(Request(Category::Contacts, list, {})));
    EXPECT_TRUE(FolderEntries(destination).empty());
    ASSERT_TRUE(finished.WaitForFinished());
    EXPECT_EQ(finished.lastOutcome, kExportCompleted);
}

// Position 7 is past the list and position 1 holds a null note. Both are skipped, and the
// remaining note gets ID 1, as IDs count written rows, not positions.
TEST_F(HtmlExportTest, PositionsOutsideTheListAreSkipped)
{
    const std::vector<RowRecord> list{&records.plain, static_cast<const HandoverNote*>(nullptr)};
    EXPECT_TRUE(ExportHtmlPage(Request(Category::Notes, list, {7, 1, 0})));
    const std::vector<std::string> rows = BuildHtmlRows(*Request(Category::Notes, list, {7, 1, 0}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], "<tr><td>1</td><td>Shopping</td><td>Milk\nBread</td><td>text/plain</td></tr>");
}

// With no template, no page is written and the run is reported as failed. The failure is named
// after the page file, with the general reason.
TEST_F(HtmlExportTest, MissingTemplateWritesNoPageAndReportsFailure)
{
    wxRemoveFile(wxString::FromUTF8(install + "/template.html"));
    const std::vector<RowRecord> list{&records.tom};
    EXPECT_FALSE(ExportHtmlPage(Request(Category::Contacts, list, {0})));
    EXPECT_TRUE(FolderEntries(destination).empty());
    ASSERT_TRUE(finished.WaitForFinished());
    EXPECT_EQ(finished.lastOutcome, kExportFailed);
    EXPECT_TRUE(exportStopFlag.load());
    // The program's own trouble, told in general words.
    EXPECT_EQ(ExportTallyMessage(progress.GetTally()),
              "Nothing was exported.\n\nWritten: 0\nFailed: 1\n\nFirst failure: Contacts.html\n"
              "An unexpected error occurred.");
}

TEST_F(HtmlExportTest, UnreadableTemplateIsAFailureToo)
{
    // A folder where the template should be: no reading it, as root or not.
    wxRemoveFile(wxString::FromUTF8(install + "/template.html"));
    // A folder at the template's path, so opening it as a file fails.
    WriteTextFile(install + "/template.html/inside", "x");
    const std::vector<RowRecord> list{&records.plain};
    EXPECT_FALSE(ExportHtmlPage(Request(Category::Notes, list, {0})));
    EXPECT_TRUE(FolderEntries(destination).empty());
    const ExportTally tally = progress.GetTally();
    EXPECT_EQ(tally.Failed(), 1);
    EXPECT_EQ(tally.FirstFailure(), ExportFailure::kOther);
    EXPECT_EQ(tally.FirstFailedName(), "Notes.html");
}

// A destination that cannot be written gives kFolderNotWritable; the test is skipped where no such
// folder can be made.
TEST_F(HtmlExportTest, ReadOnlyFolderIsReportedAsSuch)
{
    ReadOnlyFolder readOnly("html-read-only");
    if (!readOnly.Ready())
        GTEST_SKIP() << "no read-only folder: " << readOnly.Why();
    destination = readOnly.Path();
    const std::vector<RowRecord> list{&records.tom};
    EXPECT_FALSE(ExportHtmlPage(Request(Category::Contacts, list, {0})));
    ASSERT_TRUE(finished.WaitForFinished());
    EXPECT_EQ(finished.lastOutcome, kExportFailed);
    EXPECT_TRUE(FolderEntries(destination).empty());
    const ExportTally tally = progress.GetTally();
    EXPECT_EQ(tally.Written(), 0);
    EXPECT_EQ(tally.Failed(), 1);
    EXPECT_EQ(tally.FirstFailure(), ExportFailure::kFolderNotWritable);
    EXPECT_EQ(tally.FirstFailedName(), "Contacts.html");
}

TEST_F(HtmlExportTest, FullDiskKeepsTheEarlierPageWholeAndLeavesNoPartialOne)
{
    // A 64 KiB file system, so the disk fills quickly; the test is skipped where none can be
    // mounted.
    ScopedTmpfs disk("html-full-disk", "size=64k");
    if (!disk.Mounted())
        GTEST_SKIP() << "no small file system: " << disk.Why();
    destination = disk.Path();
    const std::string earlier = "<html>an earlier export</html>\n";
    WriteTextFile(destination + "/Messages.html", earlier);
    {
        // Everything else taken up.
        std::FILE* filler = std::fopen((destination + "/filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::string block(4096, 'f');
        // Blocks of 4 KiB are written until a write or flush falls short. The flush makes the full
        // disk show at that block rather than only at fclose.
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
    const std::vector<RowRecord> list{&records.olivia, &records.unknown};
    EXPECT_FALSE(ExportHtmlPage(Request(Category::Messages, list, {0, 1})));
    ASSERT_TRUE(finished.WaitForFinished());

    // Only the earlier page and the filler may remain, and the earlier page must keep its content.
    // The new page therefore cannot be written over it in place, and no partial file may be left.
    EXPECT_EQ(FolderEntries(destination), (std::set<std::string>{"Messages.html", "filler"}));
    EXPECT_EQ(ReadTextFile(destination + "/Messages.html"), earlier);
    const ExportTally tally = progress.GetTally();
    EXPECT_EQ(tally.Failed(), 1);
    EXPECT_EQ(tally.FirstFailure(), ExportFailure::kDiskFull);
    EXPECT_EQ(ExportTallyMessage(tally),
              "Nothing was exported.\n\nWritten: 0\nFailed: 1\n\nFirst failure: Messages.html\nThe disk is full.");
}

TEST_F(HtmlExportTest, UnknownKindReportsFailure)
{
    const std::vector<RowRecord> list{&records.tom};
    // A Category value that is none of the kinds the export knows.
    EXPECT_FALSE(ExportHtmlPage(Request(static_cast<Category>(9), list, {0})));
    EXPECT_TRUE(FolderEntries(destination).empty());
    ASSERT_TRUE(finished.WaitForFinished());
    EXPECT_EQ(finished.lastOutcome, kExportFailed);
}

// What backups add to the records shows in the rows of each page, every text
// from the device escaped.
TEST_F(HtmlExportTest, RicherRecordsShowInTheirRows)
{
    // A contact with a picture (the first bytes of a JPEG) and properties
    // that have only their kind.
    const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00};
    // With no label, a property shows the word for its kind ("Email").
    HandoverProperty email{nullptr, "ann@example.org", nullptr, HANDOVER_PROPERTY_EMAIL};
    // An empty label falls back to the kind's word too ("Phone").
    HandoverProperty phone{"", "+1 555 0100", &email, HANDOVER_PROPERTY_PHONE};
    // The picture becomes an img with a data URI ahead of the escaped name.
    HandoverContact ann{"Ann <3", &phone, nullptr, jpeg, static_cast<int>(sizeof(jpeg))};
    // Bytes that are no picture a browser shows stay out.
    const unsigned char text[] = {'<', 's', 'v', 'g'};
    // These bytes start no JPEG or PNG, so Bob's row has no picture.
    HandoverContact bob{"Bob", nullptr, nullptr, text, static_cast<int>(sizeof(text))};

    // A group chat: the received message names its sender; attachments and
    // reactions follow the text in lines of their own.
    HandoverMessage reply{"Sure",  "2024-03-10 08:05:00",        1,      nullptr,
                          nullptr, "IMG_0002.HEIC (image/heic)", nullptr};
    // Each attachment line and the reaction become a span on its own line after the escaped text,
    // and the sender fills the name column.
    HandoverMessage photo{"Look <here>",
                          "2024-03-10 08:00:00",
                          0,
                          &reply,
                          "Bob & Co",
                          "IMG_0001.JPG (image/jpeg)\nmenu.pdf (application/pdf)",
                          "Loved by Ann"};
    // The last field lists the members; they show in the conversation's row as "Members: …".
    HandoverConversation group{"chat42", "Climbing", &photo, nullptr, "Ann, Bob & Co"};

    // Flag 1 marks the note locked, so its body column says so, followed by the folder and created
    // date.
    HandoverNote locked{"Codes", nullptr, "text/plain", nullptr, "Private", "2024-01-02 03:04:05", nullptr, 1};
    HandoverNote filed{"Trip",         "Pack <boots>", "text/plain",          nullptr,
                       "Travel & Fun", nullptr,        "2024-02-03 04:05:06", 0};

    // Duration 0 gives "0:00", and with no name the number also fills the name column. Flags 0, 0
    // show as Missed.
    HandoverCall missed{"+1 555 0199", nullptr, "2024-03-09 18:30:00", 0, 0, 0, "FaceTime Audio", nullptr};
    // 3725 seconds is 1 h 2 min 5 s, shown as "1:02:05"; under an hour only minutes and seconds
    // show (59 gives "0:59"). Flags 1, 1 show as Outgoing; 0, 1 below shows as Incoming
    // ("Eingehend").
    HandoverCall call{"+1 555 0100", "Ann & Bob", "2024-03-10 09:00:00", 3725, 1, 1, "Phone", &missed};

    struct Case {
        Category kind;
        std::vector<RowRecord> list;
        std::vector<std::string> rows; // after the header
    };
    const Case cases[] = {
        {Category::Contacts,
         {&ann, &bob},
         {"<tr><td>1</td><td><img class=\"picture\" width=\"48\" height=\"48\" alt=\"\" "
          "src=\"data:image/jpeg;base64,/9j/4AA=\"> Ann &lt;3</td><td>-</td><td>-</td></tr>",
          "<tr><td></td><td></td><td>Phone</td><td>+1 555 0100</td></tr>",
          "<tr><td></td><td></td><td>Email</td><td>ann@example.org</td></tr>",
          "<tr><td>2</td><td>Bob</td><td>-</td><td>-</td></tr>"}},
        {Category::Messages,
         {&group},
         {"<tr><td>1</td><td>Climbing</td><td></td><td>-&gt;</td><td>-</td><td>-</td>"
          "<td>Members: Ann, Bob &amp; Co</td></tr>",
          "<tr><td></td><td>Bob &amp; Co</td><td></td><td>-&gt;</td><td>2024-03-10 08:00:00</td><td>Received</td>"
          "<td>Look &lt;here&gt;\n<span class=\"attachment\">IMG_0001.JPG (image/jpeg)</span>\n"
          "<span class=\"attachment\">menu.pdf (application/pdf)</span>\n"
          "<span class=\"reaction\">Loved by Ann</span></td></tr>",
          "<tr><td></td><td></td><td></td><td>-&gt;</td><td>2024-03-10 08:05:00</td><td>Sent</td>"
          "<td>Sure\n<span class=\"attachment\">IMG_0002.HEIC (image/heic)</span></td></tr>"}},
        {Category::Notes,
         {&locked, &filed},
         {"<tr><td>1</td><td>Codes</td><td>This note is locked.\n\n"
          "<span class=\"detail\">Folder: Private</span>\n"
          "<span class=\"detail\">Created: 2024-01-02 03:04:05</span></td><td>text/plain</td></tr>",
          "<tr><td>2</td><td>Trip</td><td>Pack &lt;boots&gt;\n\n"
          "<span class=\"detail\">Folder: Travel &amp; Fun</span>\n"
          "<span class=\"detail\">Modified: 2024-02-03 04:05:06</span></td><td>text/plain</td></tr>"}},
        {Category::Calls,
         {&call, &missed},
         {"<tr><td>1</td><td>Ann &amp; Bob</td><td>+1 555 0100</td><td>2024-03-10 09:00:00</td><td>1:02:05</td>"
          "<td>Outgoing</td><td>Phone</td></tr>",
          "<tr><td>2</td><td>+1 555 0199</td><td>+1 555 0199</td><td>2024-03-09 18:30:00</td><td>0:00</td>"
          "<td>Missed</td><td>FaceTime Audio</td></tr>"}},
    };
    for (const Case& c : cases) {
        // Labels failures with the kind's number.
        SCOPED_TRACE(static_cast<int>(c.kind));
        std::vector<unsigned> all;
        for (unsigned k = 0; k < c.list.size(); ++k)
            all.push_back(k);
        std::vector<std::string> rows = BuildHtmlRows(*Request(c.kind, c.list, all));
        ASSERT_FALSE(rows.empty());
        // The header row is dropped so that only the record rows are compared.
        rows.erase(rows.begin());
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(HtmlExportTest, CallPageIsWrittenWithItsTitleAndColumns)
{
    HandoverCall call{"+1 555 0100", "Ann", "2024-03-10 09:00:00", 59, 0, 1, "FaceTime Video", nullptr};
    const std::vector<RowRecord> list{&call};
    EXPECT_TRUE(ExportHtmlPage(Request(Category::Calls, list, {0})));
    EXPECT_EQ(ReadTextFile(destination + "/Calls.html"), ReadTextFile(kTestData + "/expected/calls.html"));
    // The calls page leaves "Call History" as its progress word.
    EXPECT_EQ(progress.GetText(), "Call History");

    InstallLocale(kLanguageGerman);
    const std::vector<std::string> rows = BuildHtmlRows(*Request(Category::Calls, list, {0}));
    InstallLocale(kLanguageEnglish);
    const std::vector<std::string> expected{
        "<tr><th>ID</th><th>Name</th><th>Nummer</th><th>Datum</th><th>Dauer</th><th>Richtung</th>"
        "<th>Typ</th></tr>",
        "<tr><td>1</td><td>Ann</td><td>+1 555 0100</td><td>2024-03-10 09:00:00</td><td>0:59</td>"
        "<td>Eingehend</td><td>FaceTime Video</td></tr>",
    };
    EXPECT_EQ(rows, expected);
}

// A picture becomes a data URI only when its bytes start with a full JPEG or PNG signature. A
// truncated signature, other bytes, zero size or null data give an empty string.
TEST(HtmlPicture, OnlyJpegAndPngWithinTheBudgetBecomeDataUris)
{
    const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x00};
    const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF};
    const unsigned char shortPng[] = {0x89, 'P', 'N', 'G'};
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a'};
    struct Case {
        const unsigned char* bytes;
        size_t size;
        const char* uri;
    };
    const Case cases[] = {
        {png, sizeof(png), "data:image/png;base64,iVBORw0KGgoA"},
        {jpeg, sizeof(jpeg), "data:image/jpeg;base64,/9j/"},
        {shortPng, sizeof(shortPng), ""},
        {gif, sizeof(gif), ""},
        {jpeg, 0, ""},
        {nullptr, 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureDataUri(c.bytes, c.size), c.uri) << c.size;

    // One byte over kMaxPagePictureBytes, with a JPEG start, must give nothing.
    std::vector<unsigned char> huge(kMaxPagePictureBytes + 1, 0);
    huge[0] = 0xFF;
    huge[1] = 0xD8;
    huge[2] = 0xFF;
    EXPECT_EQ(PictureDataUri(huge.data(), huge.size()), "");
    EXPECT_EQ(PictureDataUri(huge.data(), kMaxPagePictureBytes).size(),
              std::string("data:image/jpeg;base64,").size() + (kMaxPagePictureBytes + 2) / 3 * 4);
}

// The demo iPhone's messages through the export thread and the installed template.
TEST(DemoHtmlExport, MessagesPageShowsDeviceMarkupAsText)
{
    InstallLocale(kLanguageEnglish);
    // Chooses the demo iPhone as the first device, whose records sit in slot 0.
    DetectDevices(DemoDevicePath("iphone"));
    std::vector<RowRecord> conversations;
    {
        // The device table is read under its mutex.
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        for (const HandoverConversation* c = deviceTable.slots[0].messages; c != nullptr; c = c->next)
            conversations.push_back(c);
    }
    // The demo iPhone has five conversations.
    ASSERT_EQ(conversations.size(), 5u);

    const std::string destination = MakeTempFolder("demo-html");
    FinishedRecorder finished;
    ExportProgressState progress(&finished);
    auto request = std::make_unique<HtmlExportRequest>();
    request->progressDialog = &progress;
    request->records = &conversations;
    request->destination = wxString::FromUTF8(destination);
    request->kind = Category::Messages;
    request->rowIndexes = {0, 1, 2, 3, 4};
    // LaunchHtmlExport runs the export on a worker thread, so the result is checked only after the
    // completion event.
    ASSERT_TRUE(LaunchHtmlExport(std::move(request)));
    ASSERT_TRUE(finished.WaitForFinished());
    EXPECT_EQ(finished.lastOutcome, kExportCompleted);

    const std::string page = ReadTextFile(destination + "/Messages.html");
    const std::string installed = ReadTextFile(HANDOVER_STAGE_DIR "/template.html");
    EXPECT_GT(page.size(), installed.size());
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
    // The first "<script" sits where it sits in the template, so the device's markup shows only in
    // escaped form.
    EXPECT_EQ(page.find("<script"), installed.find("<script")); // no markup from the device
    EXPECT_NE(page.find("<title>\nMessages\n"), std::string::npos);
    // All five conversations get rows, numbered up to 5.
    EXPECT_NE(page.find("<tr><td>5</td>"), std::string::npos);
}

} // namespace
