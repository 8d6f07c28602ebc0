// One download against a scripted server: redirects, statuses, lengths, failed reads.
#include <gtest/gtest.h>

#include "UpdateFakes.h"
#include "update/Download.h"

namespace tesvo {
namespace {

using test::FakeReply;

// Updates may come from this address over plain HTTP, so the download is allowed to ask it.
constexpr const char* kUrl = "http://127.0.0.1:8000/tools/tesvo.exe";
const std::filesystem::path kTarget = "/program/tesvo.exe.new";

// Records every observer callback in order: each announced length, each chunk as (bytes received
// so far, bytes in this chunk), and how many times the download finished.
class Recorder final : public DownloadObserver {
public:
    std::vector<uint64_t> lengths;
    std::vector<std::pair<uint64_t, uint64_t>> chunks;
    int finished = 0;
    void OnLength(uint64_t length) override { lengths.push_back(length); }
    void OnChunk(uint64_t received, uint64_t chunk) override {
        chunks.emplace_back(received, chunk);
    }
    void OnFinished() override { ++finished; }
};

class DownloadTest : public ::testing::Test {
protected:
    test::FakeHttp http;
    test::FakeFiles files;
    Recorder recorder;
    // Read in pieces of at most 10000 bytes, these 25000 bytes arrive as chunks of 10000, 10000
    // and 5000, ending at totals of 10000, 20000 and 25000.
    const std::string body = test::ProgramBytes(25000, 1);

    bool Run(const std::string& url = kUrl) {
        return Download(http, files, url, kTarget, recorder);
    }
};

TEST_F(DownloadTest, TheBodyArrivesInChunksOfTenThousandBytes) {
    http.replies[kUrl] = FakeReply{200, body};
    // The leftover target is removed before anything is written, so the result holds only the new
    // body, and that removal is the first file action logged.
    files.Put(kTarget, "a leftover");
    ASSERT_TRUE(Run());
    EXPECT_EQ(files.At(kTarget), body);
    EXPECT_EQ(recorder.lengths, std::vector<uint64_t>{25000});
    EXPECT_EQ(recorder.chunks, (std::vector<std::pair<uint64_t, uint64_t>>{
                                   {10000, 10000}, {20000, 10000}, {25000, 5000}}));
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_EQ(files.log.front(), "remove:/program/tesvo.exe.new");
}

TEST_F(DownloadTest, WithoutAContentLengthTheBodyStillArrives) {
    FakeReply reply{200, body};
    // Without a length, OnLength is never called, yet the same three chunks still arrive.
    reply.sendLength = false;
    http.replies[kUrl] = reply;
    ASSERT_TRUE(Run());
    EXPECT_EQ(files.At(kTarget), body);
    EXPECT_TRUE(recorder.lengths.empty());
    EXPECT_EQ(recorder.chunks.size(), 3u);
}

TEST_F(DownloadTest, AnyStatusButTwoHundredIsAFailure) {
    // Even other 2xx statuses and 304 fail. An error page is never written to the target.
    for (int status : {204, 206, 304, 403, 404, 500, 503}) {
        http.replies[kUrl] = FakeReply{status, "<html>error page</html>"};
        files.files.clear();
        EXPECT_FALSE(Run()) << status;
        EXPECT_FALSE(files.Has(kTarget)) << status;
    }
    EXPECT_EQ(recorder.finished, 0);
}

TEST_F(DownloadTest, NoAnswerIsAFailure) {
    // An address with no scripted reply makes the fake return nullptr after logging exactly one
    // request.
    EXPECT_FALSE(Run());
    EXPECT_EQ(http.requests, std::vector<std::string>{kUrl});
}

TEST_F(DownloadTest, AddressesUpdatesMayNotComeFromAreNeverAsked) {
    for (const char* url :
         {"http://www.tesvo.gr/tools/tesvo.exe", "ftp://127.0.0.1/x", "nonsense"}) {
        http.replies[url] = FakeReply{200, body};
        EXPECT_FALSE(Run(url)) << url;
    }
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(DownloadTest, RedirectsAreFollowedOnlyWhereUpdatesMayComeFrom) {
    // A Location without a host is taken on the same server, so the second request goes to the
    // mirror path on the local address.
    FakeReply moved{302, ""};
    moved.location = "/mirror/tesvo.exe";
    http.replies[kUrl] = moved;
    http.replies["http://127.0.0.1:8000/mirror/tesvo.exe"] = FakeReply{200, body};
    ASSERT_TRUE(Run());
    EXPECT_EQ(files.At(kTarget), body);

    // From this HTTPS source, a redirect to plain HTTP (even to the local address), an empty
    // Location or a malformed host is refused, and no second request is made.
    const char* https = "https://www.tesvo.gr/tools/tesvo.exe";
    for (const char* location :
         {"http://www.tesvo.gr/tools/tesvo.exe", "http://127.0.0.1:8000/mirror/tesvo.exe", "",
          "https://bad host/"}) {
        FakeReply away{301, ""};
        away.location = location;
        http.replies[https] = away;
        http.requests.clear();
        EXPECT_FALSE(Run(https)) << location;
        EXPECT_EQ(http.requests, std::vector<std::string>{https}) << location;
    }
}

TEST_F(DownloadTest, ARedirectLoopEnds) {
    FakeReply loop{307, ""};
    loop.location = kUrl;
    http.replies[kUrl] = loop;
    EXPECT_FALSE(Run());
    // The first request plus kMaxRedirects followed redirects, after which the download gives up.
    EXPECT_EQ(http.requests.size(), static_cast<size_t>(kMaxRedirects + 1));
}

TEST_F(DownloadTest, AReadTheDecoderRefusesIsReadAgainWithoutDecoding) {
    FakeReply reply{200, body};
    // The fake fails only the first read, and only while decoding. The download must stop decoding
    // exactly once and read again to get the whole body.
    reply.decoderRefuses = true;
    http.replies[kUrl] = reply;
    ASSERT_TRUE(Run());
    EXPECT_EQ(files.At(kTarget), body);
    EXPECT_EQ(http.decodingStops, 1);
}

TEST_F(DownloadTest, ABrokenConnectionFailsAndLeavesNoPartialFile) {
    for (bool sendLength : {true, false}) {
        FakeReply reply{200, body};
        reply.sendLength = sendLength;
        // Reads succeed up to 15000 bytes and then fail. Each run stops decoding once and retries
        // the read, which fails again, so the two runs count two stops and leave no file.
        reply.failReadAt = 15000;
        http.replies[kUrl] = reply;
        EXPECT_FALSE(Run());
        EXPECT_FALSE(files.Has(kTarget));
    }
    EXPECT_EQ(http.decodingStops, 2);
    EXPECT_EQ(recorder.finished, 0);
}

TEST_F(DownloadTest, ABodyShorterThanAnnouncedFails) {
    FakeReply reply{200, body};
    reply.failReadAt = 15000;
    http.replies[kUrl] = reply;
    // The server closes the connection early: the read ends without an error.
    class ShortBody final : public HttpClient {
    public:
        explicit ShortBody(test::FakeHttp& inner) : inner_(inner) {}
        std::unique_ptr<HttpResponse> Get(const std::string& url) override {
            struct Short final : HttpResponse {
                std::unique_ptr<HttpResponse> inner;
                int Status() const override { return 200; }
                std::optional<uint64_t> ContentLength() const override { return 25000; }
                std::string Location() const override { return {}; }
                // A failed inner read is turned into a successful zero-byte read. The body then
                // just ends at 15000 of the 25000 bytes that ContentLength announces, and the
                // download must fail on that shortfall alone.
                bool Read(char* buffer, size_t capacity, size_t& got) override {
                    if (!inner->Read(buffer, capacity, got))
                        got = 0;
                    return true;
                }
                bool Decoding() const override { return false; }
                void StopDecoding() override {}
            };
            auto response = std::make_unique<Short>();
            response->inner = inner_.Get(url);
            return response;
        }

    private:
        test::FakeHttp& inner_;
    } shortBody(http);
    EXPECT_FALSE(Download(shortBody, files, kUrl, kTarget, recorder));
    EXPECT_FALSE(files.Has(kTarget));
}

// Availability depends on the status alone. No file is touched, and an address with no reply
// counts as unavailable.
TEST_F(DownloadTest, AvailabilityAsksWithoutReading) {
    http.replies[kUrl] = FakeReply{200, body};
    EXPECT_TRUE(IsAvailable(http, kUrl));
    http.replies[kUrl] = FakeReply{404, ""};
    EXPECT_FALSE(IsAvailable(http, kUrl));
    EXPECT_FALSE(IsAvailable(http, "http://127.0.0.1:8000/missing"));
    EXPECT_TRUE(files.log.empty());
}

} // namespace
} // namespace tesvo
