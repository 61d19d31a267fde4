/*
 * Tests FetchUrl against LocalHttpServer instances on 127.0.0.1. It covers which addresses are
 * accepted, whole bodies through redirects, HTTP errors, size limits, refused connections and
 * timeouts. Each FetchResult carries a FetchStatus, the HTTP status seen, the body and an error
 * text. In every failure case checked, the body is empty and the error text is set. A server is
 * built with a handler that maps a request path to a Response, and it must be bound before Start.
 */
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/base/url_fetch.h"
#include "update_server/local_http_server.h"

namespace {

using Response = LocalHttpServer::Response;

// Answers from a fixed table of paths; anything else is 404.
LocalHttpServer::Handler Routes(std::map<std::string, Response> routes)
{
    // The table is captured by value, so the handler stays usable after Routes returns.
    return [routes](const std::string& path) {
        const auto found = routes.find(path);
        if (found != routes.end())
            return found->second;
        // An unknown path answers 404 with a body, and FetchUrl must still return an empty body
        // for it.
        Response missing;
        missing.status = 404;
        missing.body = "no such file";
        return missing;
    };
}

Response Redirect(const std::string& location)
{
    Response response;
    response.status = 302;
    // A redirect carries only a Location header and an empty body.
    response.headers.emplace_back("Location", location);
    return response;
}

class UrlFetchTest : public testing::Test {
protected:
    // The servers are on 127.0.0.1; a proxy from the environment must not be asked.
    static void SetUpTestSuite()
    {
        // unsetenv changes the environment of the whole test process, so the cleared variables
        // stay cleared for every later test.
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
    }
};

} // namespace

TEST_F(UrlFetchTest, AcceptsOnlyHttpAndHttpsAddresses)
{
    // The scheme matches regardless of case but must open the address. A leading blank, a missing
    // scheme, another scheme, or nothing after :// are all refused.
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"http://127.0.0.1/a", true}, {"https://corvane.example/x-update.xml", true},
        {"HTTPS://Host/", true},      {"http://", false},
        {"ftp://host/file", false},   {"file:///etc/passwd", false},
        {"127.0.0.1/a", false},       {"", false},
        {" http://host/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFetchableAddress(c.url), c.accepted) << c.url;
        if (!c.accepted) {
            // A refused address never reaches the network; FetchUrl reports kUnsupportedAddress
            // itself.
            EXPECT_EQ(FetchUrl(c.url).status, FetchStatus::kUnsupportedAddress) << c.url;
        }
    }
}

TEST_F(UrlFetchTest, ServedFileArrivesWholeAlsoThroughARedirect)
{
    Response file;
    // The explicit length 15 keeps the embedded zero byte, which constructing from a C string
    // would cut off. The body must come back byte for byte.
    file.body = std::string("<a>\0binary\xff</a>", 15);
    LocalHttpServer server(Routes({{"/file.xml", file}, {"/moved.xml", Redirect("/file.xml")}}));
    ASSERT_TRUE(server.IsBound()) << server.Error();
    server.Start();

    for (const char* path : {"/file.xml", "/moved.xml?x=1"}) {
        const FetchResult result = FetchUrl(server.UrlFor(path));
        EXPECT_EQ(result.status, FetchStatus::kOk) << path << ": " << result.error;
        // httpStatus is that of the final response, so the 302 on the way is not reported.
        EXPECT_EQ(result.httpStatus, 200) << path;
        EXPECT_EQ(result.body, file.body) << path;
    }
}

TEST_F(UrlFetchTest, ServerErrorsAndOversizedBodiesFail)
{
    Response failure;
    failure.status = 500;
    failure.body = "server trouble";
    Response big;
    big.body = std::string(5000, 'x');
    Response bigUnsized = big;
    // With no Content-Length header, the limit can only be applied while the body is being read.
    bigUnsized.sendLength = false;
    Response nowhere;
    nowhere.status = 302; // a redirect without a place to go
    LocalHttpServer server(Routes({{"/fail", failure},
                                   {"/big", big},
                                   {"/big-unsized", bigUnsized},
                                   {"/nowhere", nowhere},
                                   {"/to-file", Redirect("file:///etc/passwd")}}));
    ASSERT_TRUE(server.IsBound()) << server.Error();
    server.Start();

    FetchOptions options;
    // A 4096-byte limit set against 5000-byte bodies.
    options.maxBytes = 4096;
    const struct {
        const char* path;
        FetchStatus status;
        long httpStatus;
    } cases[] = {
        {"/missing.xml", FetchStatus::kHttpError, 404}, {"/fail", FetchStatus::kHttpError, 500},
        {"/nowhere", FetchStatus::kHttpError, 302},     {"/big", FetchStatus::kTooLarge, 200},
        {"/big-unsized", FetchStatus::kTooLarge, 200},  {"/to-file", FetchStatus::kUnsupportedAddress, 302},
    };
    for (const auto& c : cases) {
        const FetchResult result = FetchUrl(server.UrlFor(c.path), options);
        EXPECT_EQ(result.status, c.status) << c.path << ": " << result.error;
        EXPECT_EQ(result.httpStatus, c.httpStatus) << c.path;
        EXPECT_TRUE(result.body.empty()) << c.path;
        EXPECT_FALSE(result.error.empty()) << c.path;
    }
    // The limit is inclusive: a body of exactly maxBytes, here 5000 with no declared length, is
    // accepted.
    options.maxBytes = 5000;
    EXPECT_EQ(FetchUrl(server.UrlFor("/big-unsized"), options).status, FetchStatus::kOk);
}

TEST_F(UrlFetchTest, RefusedConnectionFailsForBothSchemes)
{
    // Bound without listening: connections to the port are refused, and no
    // other program can take the port while the test runs.
    LocalHttpServer closed(Routes({}), 0, LocalHttpServer::Mode::kRefuse);
    ASSERT_TRUE(closed.IsBound()) << closed.Error();
    const std::string port = std::to_string(closed.Port());
    for (const std::string scheme : {"http", "https"}) {
        // The refusal happens when connecting, before any TLS exchange could begin, so https gives
        // the same status as http.
        const FetchResult result = FetchUrl(scheme + "://127.0.0.1:" + port + "/x-update.xml");
        EXPECT_EQ(result.status, FetchStatus::kConnectFailed) << scheme << ": " << result.error;
    }
}

TEST_F(UrlFetchTest, SilentServerTimesOutWithinTheLimit)
{
    // In kNeverAnswer mode no reply ever comes, so only the total time limit can end the fetch.
    LocalHttpServer silent(Routes({}), 0, LocalHttpServer::Mode::kNeverAnswer);
    ASSERT_TRUE(silent.IsBound()) << silent.Error();
    silent.Start();

    FetchOptions options;
    options.totalTimeoutMs = 1500;
    options.connectTimeoutMs = 1000;
    const auto start = std::chrono::steady_clock::now();
    const FetchResult result = FetchUrl(silent.UrlFor("/x-update.xml"), options);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.status, FetchStatus::kTimedOut) << result.error;
    // Elapsed time must be near the 1500 ms total limit. The lower bound of 1400 ms allows for
    // timer slack, and staying under 4000 ms shows the limit was honoured.
    EXPECT_GE(elapsed, std::chrono::milliseconds(1400));
    EXPECT_LT(elapsed, std::chrono::milliseconds(4000));
}
