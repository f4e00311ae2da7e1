// The object-store client against servers that misbehave: endless listings,
// oversized answers, stalled and cut transfers. Every limit is set small here
// so that the tests stay quick; what is counted is requests and bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AWS3Client.h"
#include "AWS3ClientNetBackup.h"
#include "AWS3ClientUpdateProgram.h"
#include "DataArchive.h"
#include "DialogScript.h"
#include "FakeObjectStore.h"
#include "FileUtil.h"
#include "TempFolder.h"

namespace {

// The answer of a store that never ends a listing: truncated pages whose token comes from next(page).
bool EndlessListing(const FakeObjectStore::Request& r, FakeObjectStore::Connection& c, int& pages,
                    const std::function<std::string(int)>& next)
{
    // Any request other than a listing returns false, which leaves it to the fake store's usual
    // handling.
    if (FakeObjectStore::Kind(r) != "LIST") return false;
    // A bound of the test's own, so that a client that follows for ever still ends.
    if (++pages > 50) {
        c.Send(FakeObjectStore::Answer(500, "Internal Server Error", ""));
        return true;
    }
    const FakeObjectStore::Object o;
    // Each page holds one key, "123/y" plus the page count. It is marked truncated and carries the
    // token that next gives for that page number.
    c.Send(FakeObjectStore::Answer(
        200, "OK", FakeObjectStore::ListingXml({{"123/y" + std::to_string(pages), o}}, true, next(pages))));
    return true;
}

// Every test needs the fake store running. Client starts from the store's own settings and lets a
// test shrink limits before the client is built. Files lists the temporary folder, to show that no
// partial or temporary file is left behind.
class StoreLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.Running()); }
    std::unique_ptr<TAWS3Client> Client(const std::function<void(TAWS3Settings&)>& tune = {})
    {
        TAWS3Settings s = store.Settings();
        if (tune) tune(s);
        return std::make_unique<TAWS3Client>(s, "backups");
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) out.push_back(e.path().filename());
        return out;
    }

    FakeObjectStore store;
    TempFolder dir;
};

struct ListingCase {
    const char* Name;
    std::function<std::string(int)> Token; // the continuation token of page n
    int MaxPages;
    int Requests; // listings sent before the client stops
    const char* Why;
};
void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.Name; }

class EndlessListingTest : public StoreLimitsTest, public ::testing::WithParamInterface<ListingCase> {};

// SameTokenAgain: page 1 and page 2 both carry "ayni", so the client stops after 2 requests.
// NewTokenEveryPage: tokens t1, t2 and so on never repeat, so MaxPages 5 ends it at 5.
// NoTokenAtAll: the page is truncated but has an empty token, so the client stops after 1.
TEST_P(EndlessListingTest, StopsWithATurkishReasonAfterFewRequests)
{
    const ListingCase& c = GetParam();
    int pages = 0;
    // The handler captures pages and the case by reference; both outlive the client calls below.
    store.SetHandler([&](const auto& r, auto& conn) { return EndlessListing(r, conn, pages, c.Token); });
    auto client = Client([&](TAWS3Settings& s) { s.MaxListPages = c.MaxPages; });
    std::vector<TCloudObject> list;
    EXPECT_FALSE(client->ListFiles("123", list));
    EXPECT_EQ(store.Count("LIST"), c.Requests);
    EXPECT_NE(client->LastFailure().find(c.Why), std::string::npos) << client->LastFailure();
    // The existence check of a backup says that it does not know, rather than "missing".
    EXPECT_EQ(client->RemoteFileState("123", "yedek bir"), TRemoteState::Unknown);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, EndlessListingTest,
    ::testing::Values(ListingCase{"SameTokenAgain", [](int) { return std::string("ayni"); }, 1000, 2, "aynı yerden"},
                      ListingCase{"NewTokenEveryPage", [](int n) { return "t" + std::to_string(n); }, 5, 5,
                                  "5 sayfayı aştı"},
                      ListingCase{"NoTokenAtAll", [](int) { return std::string(); }, 1000, 1, "devamını bildirmedi"}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return std::string(info.param.Name); });

// The program's own bound on the keys of one listing, at its edge: a listing of
// exactly that many keys is kept whole, one key more is refused, however the
// pages fall (1,000 keys a page, as the store sends them).
struct KeyBoundCase {
    const char* Name;
    int Keys;  // keys the store lists, against the shipped bound
    bool Kept; // the listing is read whole
};
void PrintTo(const KeyBoundCase& c, std::ostream* os) { *os << c.Name; }

class ListingKeyBoundTest : public StoreLimitsTest, public ::testing::WithParamInterface<KeyBoundCase> {};

TEST_P(ListingKeyBoundTest, TheBoundItselfIsKeptAndOneKeyMoreIsRefused)
{
    const KeyBoundCase& c = GetParam();
    // The key counts of the cases sit at 99999, 100000 and 100001, so they only test the edge if
    // the default bound is still 100000.
    ASSERT_EQ(TAWS3Settings{}.MaxListKeys, 100000); // the shipped bound is what is checked here
    constexpr int PerPage = 1000;
    store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection& conn) {
        if (FakeObjectStore::Kind(r) != "LIST") return false;
        const auto token = r.Query.find("continuation-token");
        // The handler sends the token "k<last>". Dropping the first character gives the index of
        // the next key to list, and a request without a token starts at 0.
        const int first = token == r.Query.end() ? 0 : std::stoi(token->second.substr(1));
        // With 100001 keys, the last page starts at first = 100000 and ends at min(100001, 101000)
        // = 100001, so it holds a single key.
        const int last = std::min(c.Keys, first + PerPage);
        std::vector<std::pair<std::string, FakeObjectStore::Object>> page;
        for (int k = first; k < last; ++k) page.emplace_back("123/y" + std::to_string(k), FakeObjectStore::Object{});
        conn.Send(FakeObjectStore::Answer(
            200, "OK", FakeObjectStore::ListingXml(page, last < c.Keys, "k" + std::to_string(last))));
        return true;
    });
    auto client = Client();
    std::vector<TCloudObject> list;
    EXPECT_EQ(client->ListFiles("123", list), c.Kept) << client->LastFailure();
    // Ceiling division: 99999 and 100000 keys both take 100 pages, and 100001 keys take 101. The
    // client refuses on the page that brings the key over the bound, so it never asks past it.
    const int pages = (c.Keys + PerPage - 1) / PerPage;
    EXPECT_EQ(store.Count("LIST"), pages); // the refusal comes with the page that holds the key too many
    if (c.Kept) {
        ASSERT_EQ(list.size(), static_cast<std::size_t>(c.Keys));
        EXPECT_EQ(list.back().Key, "123/y" + std::to_string(c.Keys - 1));
    } else {
        // A refused listing leaves list empty; no partial list of the pages already read is
        // returned.
        EXPECT_TRUE(list.empty());
        EXPECT_NE(client->LastFailure().find("en çok 100.000 dosya"), std::string::npos) << client->LastFailure();
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, ListingKeyBoundTest,
                         ::testing::Values(KeyBoundCase{"OneKeyUnderTheBound", 99999, true},
                                           KeyBoundCase{"ExactlyTheBound", 100000, true},
                                           KeyBoundCase{"OneKeyOverTheBound", 100001, false}),
                         [](const ::testing::TestParamInfo<KeyBoundCase>& info) {
                             return std::string(info.param.Name);
                         });

struct OversizeCase {
    const char* Name;
    bool Announced; // with a Content-Length past the cap, or streamed without one
};
void PrintTo(const OversizeCase& c, std::ostream* os) { *os << c.Name; }

class OversizedListingTest : public StoreLimitsTest, public ::testing::WithParamInterface<OversizeCase> {};

TEST_P(OversizedListingTest, IsRefusedAtTheCapNotReadInFull)
{
    // 32 MiB is offered against a cap of 64 KiB, so stopping at the cap sends far less than
    // Offered.
    constexpr long long Offered = 32LL * 1024 * 1024;
    long long sent = 0;
    store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection& c) {
        if (FakeObjectStore::Kind(r) != "LIST") return false;
        // Announced: the head gives a Content-Length of 32 MiB. Otherwise the head has no length,
        // and the body would run until the connection closes.
        c.Send(GetParam().Announced ? "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(Offered) + "\r\n\r\n"
                                    : std::string("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"));
        c.Send("<?xml version=\"1.0\"?><ListBucketResult><Contents><Key>");
        // Records how many bytes went out before the client stopped taking them; the check below
        // needs it to be less than Offered.
        sent = c.SendUntilRefused(Offered);
        return true;
    });
    auto client = Client([](TAWS3Settings& s) { s.MaxXmlBytes = 64 * 1024; });
    std::vector<TCloudObject> list;
    EXPECT_FALSE(client->ListFiles("", list));
    EXPECT_LT(sent, Offered); // the client stopped reading
    EXPECT_NE(client->LastFailure().find("Sunucunun yanıtı çok büyük; en çok 64,0 KB okunur."), std::string::npos)
        << client->LastFailure();
}

INSTANTIATE_TEST_SUITE_P(Answers, OversizedListingTest,
                         ::testing::Values(OversizeCase{"AnnouncedLength", true}, OversizeCase{"NoLength", false}),
                         [](const ::testing::TestParamInfo<OversizeCase>& info) {
                             return std::string(info.param.Name);
                         });

struct StallCase {
    const char* Name;
    bool Download;    // a file transfer (else a listing)
    bool SendsHeader; // the answer begins, then stops
};
void PrintTo(const StallCase& c, std::ostream* os) { *os << c.Name; }

class StalledTransferTest : public StoreLimitsTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StalledTransferTest, FailsWhenNothingMovesForTheLowSpeedTime)
{
    const StallCase& c = GetParam();
    bool clientLeft = false;
    store.SetHandler([&](const FakeObjectStore::Request&, FakeObjectStore::Connection& conn) {
        // When SendsHeader is set, only 10 of the 100000 announced bytes are sent. Either way the
        // handler then waits for the client to close the connection, without answering further.
        if (c.SendsHeader) conn.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n0123456789");
        clientLeft = conn.WaitUntilClosed();
        return true;
    });
    // The total limits are far away: only the stall can end these transfers.
    auto client = Client([](TAWS3Settings& s) {
        // A one-second stall limit, with both total limits at 600 seconds, so only the stall can
        // end these transfers.
        s.LowSpeedSeconds = 1;
        s.TotalTimeoutSeconds = 600;
        s.ObjectTimeoutSeconds = 600;
    });
    if (c.Download) {
        EXPECT_FALSE(client->SaveObject("123/yedek", dir.Str() + "indirilen"));
    } else {
        std::vector<TCloudObject> list;
        EXPECT_FALSE(client->ListFiles("123", list));
    }
    EXPECT_EQ(client->LastFailure(), "Sunucu 1 saniyedir veri aktarmıyor; aktarım durduruldu.");
    // clientLeft is written on the store's side. Waiting until that one request has been served
    // makes sure the handler has finished before the value is read.
    ASSERT_TRUE(store.WaitServed(1));
    EXPECT_TRUE(clientLeft);
    // The failed transfer leaves no file at all in the folder, neither the target nor a temporary
    // one.
    EXPECT_TRUE(Files().empty());
}

INSTANTIATE_TEST_SUITE_P(Stalls, StalledTransferTest,
                         ::testing::Values(StallCase{"ListingNeverAnswered", false, false},
                                           StallCase{"DownloadNeverAnswered", true, false},
                                           StallCase{"DownloadStopsMidway", true, true}),
                         [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.Name); });

TEST_F(StoreLimitsTest, AnnouncedLengthPastTheLimitIsRefusedBeforeTheBody)
{
    FakeObjectStore::Object big;
    // A 1 MiB object against a 100 KiB limit. Its stored size is announced in the answer, so the
    // client can refuse it before any of the body arrives.
    big.Bytes = std::string(1024 * 1024, 'b');
    store.Put("123/buyuk", big);
    auto client = Client();
    client->SetDownloadLimit(100 * 1024);
    WriteFileAtomic(dir.Str() + "hedef", std::string("eski"));
    // TDialogScript captures the dialogs shown during the call, so the warning text can be checked
    // without a user.
    TDialogScript script;
    EXPECT_FALSE(client->DownloadFile("123/buyuk", dir.Str() + "hedef"));
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              QStringList{QString::fromUtf8("Hata: Dosya çok büyük (1,0 MB); en çok 100,0 KB kabul edilir.")});
    EXPECT_TRUE(client->LastFailureWasSize());
    std::string kept;
    ReadFileBytes(dir.Str() + "hedef", kept);
    // The existing "hedef" with "eski" must survive the refusal, and no temporary file may sit
    // beside it.
    EXPECT_EQ(kept, "eski");
    EXPECT_EQ(Files(), std::vector<std::string>{"hedef"});
}

TEST_F(StoreLimitsTest, UnannouncedBodyStopsAtTheLimit)
{
    constexpr long long Offered = 64LL * 1024 * 1024;
    long long sent = 0;
    // The answer has no Content-Length and 64 MiB of body, so only the 256 KiB download limit,
    // counted as bytes arrive, can stop it.
    store.SetHandler([&](const FakeObjectStore::Request&, FakeObjectStore::Connection& c) {
        c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        sent = c.SendUntilRefused(Offered);
        return true;
    });
    auto client = Client();
    client->SetDownloadLimit(256 * 1024);
    EXPECT_FALSE(client->SaveObject("123/sonsuz", dir.Str() + "hedef"));
    EXPECT_EQ(client->LastFailure(), "Dosya 256,0 KB sınırını aştı; aktarım durduruldu.");
    EXPECT_LT(sent, Offered);
    EXPECT_TRUE(Files().empty());
}

TEST_F(StoreLimitsTest, CutDownloadLeavesTheOldFileAndNoTemporaryOne)
{
    store.SetHandler([](const FakeObjectStore::Request&, FakeObjectStore::Connection& c) {
        // Only 1000 of the 100000 announced bytes are sent before the connection closes, so the
        // download comes up short.
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(1000, 'k'));
        return true; // the connection closes here
    });
    auto client = Client();
    WriteFileAtomic(dir.Str() + "hedef", std::string("eski"));
    EXPECT_FALSE(client->SaveObject("123/kesik", dir.Str() + "hedef"));
    EXPECT_EQ(client->LastFailure(), "Sunucuyla bağlantı aktarım sırasında kesildi; dosya eksik kaldı.");
    std::string kept;
    ReadFileBytes(dir.Str() + "hedef", kept);
    EXPECT_EQ(kept, "eski");
    EXPECT_EQ(Files(), std::vector<std::string>{"hedef"});
}

TEST_F(StoreLimitsTest, RefusalsAreToldInTurkishWithTheStoresCode)
{
    store.SetHandler([](const FakeObjectStore::Request&, FakeObjectStore::Connection& c) {
        // A 503 with the store's SlowDown code. Both the listing and the delete turn it into the
        // same Turkish text, which ends with the status code.
        c.Send(FakeObjectStore::Answer(503, "Slow Down", "<Error><Code>SlowDown</Code></Error>"));
        return true;
    });
    auto client = Client();
    std::vector<TCloudObject> list;
    EXPECT_FALSE(client->ListFiles("123", list));
    EXPECT_EQ(client->LastFailure(), "Sunucu şu anda hizmet veremiyor; bir süre sonra yeniden deneyin (503).");
    EXPECT_FALSE(client->RemoteDeleteFile("123/a"));
    EXPECT_EQ(client->LastFailure(), "Sunucu şu anda hizmet veremiyor; bir süre sonra yeniden deneyin (503).");
}

TEST(StoreLimitDefaults, EachKindOfDownloadHasItsOwnLimit)
{
    TAWS3Settings s;
    s.AccessKeyId = "k";
    s.SecretAccessKey = "s";
    // A backup may be as large as a sound archive can be; no larger.
    EXPECT_EQ(TAWS3ClientNetBackup(s).DownloadLimit(), MaxArchiveBytes());
    // The update client defaults to 256 MiB. MaxBackupBytes and MaxUpdateBytes, once set, replace
    // the default of each kind of client separately.
    EXPECT_EQ(TAWS3ClientUpdateProgram(s).DownloadLimit(), 256LL * 1024 * 1024);
    s.MaxBackupBytes = 1000;
    s.MaxUpdateBytes = 2000;
    EXPECT_EQ(TAWS3ClientNetBackup(s).DownloadLimit(), 1000);
    EXPECT_EQ(TAWS3ClientUpdateProgram(s).DownloadLimit(), 2000);
}

} // namespace
