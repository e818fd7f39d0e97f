#pragma once
// HttpRequest: one GET of an http, https or file URL, with request headers
// and a time limit, advanced without blocking.
//
// Poll() moves the transfer on and returns true once it has finished (with a
// reply, an error, or the time limit). Redirects are not followed and only
// the http, https and file schemes are accepted. An HTTP reply whose status
// is not 2xx counts as an error (so a redirect's body is never taken for the
// file asked for); its text is still kept. A reply longer than the request's
// limit fails the request as soon as it passes it.
//
// Lifetime: the owner holds the request; destroying it abandons the transfer.
// Threading: main thread only; Poll() is meant to be called once per frame.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qv::net {

class HttpRequest {
  public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Result {
        bool error = false;     // the request failed (network, status >= 400, time limit)
        bool timedOut = false;  // it failed by running out of time
        long status = 0;        // HTTP status, 0 for file URLs and failures before a reply
        std::string message;    // the reason when it failed
        bool hasReply = false;  // some reply text came back
        std::string reply;
    };

    // Largest reply kept unless the caller asks for less; a longer one fails
    // the request.
    static constexpr std::size_t kMaxReply = 8u << 20;

    HttpRequest(std::string url, Headers headers, double timeLimitSeconds,
                std::size_t maxReply = kMaxReply);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Moves the transfer on; true once it has finished.
    bool Poll();
    bool done() const;
    // The outcome; meaningful once done().
    const Result& result() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv::net
