// Web requests in the browser: the page's fetch(), with the same promises as
// the desktop's: GET only, redirects not followed (a redirect fails the
// request instead of handing its body over as the file), a time limit, a
// reply longer than the request's limit refused, a status other than 2xx an
// error.
// fetch() answers from the event loop between frames; Poll() reports it.
// A file URL reads the page's own file tree (the bundled configuration).
#include <emscripten.h>

#include <map>

#include "platform/io/files.h"
#include "platform/net/http_request.h"

// Starts one fetch; its answer comes to qv_fetch_done. Returns its id.
EM_JS(int, qv_fetch_start, (const char* url, const char* headers, int timeoutMs, int maxReply), {
    Module.qvFetch = Module.qvFetch || {next : 1, live : {}};
    var id = Module.qvFetch.next++;
    var ctl = new AbortController();
    var timedOut = false;
    var timer = setTimeout(
        function() {
            // Set before the abort, so that the rejection it causes is reported as the time limit
            // and not as a plain abort.
            timedOut = true;
            ctl.abort();
        },
        timeoutMs);
    Module.qvFetch.live[id] = ctl;
    var hdrs = {};
    UTF8ToString(headers).split("\n").forEach(function(line) {
        var at = line.indexOf(":");
        if (at > 0) hdrs[line.substring(0, at)] = line.substring(at + 1);
    });
    function answer(status, bytes, message, timeOut) {
        // Stopped before the abandoned check, so the timer of an abandoned request is cleared too.
        clearTimeout(timer);
        if (!Module.qvFetch.live[id]) return;  // abandoned
        delete Module.qvFetch.live[id];
        var n = bytes ? bytes.length : 0;
        // One byte more than the body, so an empty body still gets a real allocation.
        var p = _malloc(n + 1);
        if (n) HEAPU8.set(bytes, p);
        var len = lengthBytesUTF8(message) + 1;
        var m = _malloc(len);
        stringToUTF8(message, m, len);
        _qv_fetch_done(id, status, p, n, m, timeOut ? 1 : 0);
        // Freed as soon as the call returns, which works because qv_fetch_done copies both the
        // body and the message.
        _free(p);
        _free(m);
    }
    fetch(UTF8ToString(url), {
        method : "GET",
        headers : hdrs,
        redirect : "manual",
        signal : ctl.signal,
        cache : "no-store"
    })
        .then(function(r) {
            // In manual mode the browser hands back an opaque redirect whose status reads 0, so
            // the type has to be tested besides the 3xx range.
            if (r.type == "opaqueredirect" || (r.status >= 300 && r.status < 400))
                throw new Error("redirect not followed");
            var len = Number(r.headers.get("Content-Length") || 0);
            // Refuses early, before the body is downloaded. A missing Content-Length counts as 0
            // and passes on to the check of the real length.
            if (len > maxReply) throw new Error("reply longer than " + maxReply + " bytes");
            return r.arrayBuffer().then(function(b) { return [ r.status, new Uint8Array(b) ]; });
        })
        .then(function(sb) {
            // The real length decides: the header may be missing, or give the compressed size of a
            // body that unpacks to more. The status is still passed on with the error.
            if (sb[1].length > maxReply)
                answer(sb[0], null, "reply longer than " + maxReply + " bytes", false);
            else
                answer(sb[0], sb[1], "", false);
        })
        .catch(function(e) {
            // Network errors, the throws above and aborts all end here, with status 0 and no body.
            answer(0, null, timedOut ? "time limit reached" : String((e && e.message) || e),
                   timedOut);
        });
    return id;
});

EM_JS(void, qv_fetch_abandon, (int id), {
    if (Module.qvFetch && Module.qvFetch.live[id]) {
        var ctl = Module.qvFetch.live[id];
        // Removed before the abort, so the answer that the abort triggers finds no entry and stops
        // without calling into C++.
        delete Module.qvFetch.live[id];
        ctl.abort();
    }
});

namespace qv::net {
namespace {

// The part of a request that qv_fetch_done fills in.
struct Pending {
    bool done = false;
    HttpRequest::Result result;
};
// Requests still waiting for an answer, by fetch id. The pointers lead into each request's Impl,
// so an entry has to go before its Impl does.
std::map<int, Pending*>& Requests() {
    static std::map<int, Pending*> m;
    return m;
}

}  // namespace

struct HttpRequest::Impl {
    // 0 means no fetch was started; real ids count from 1.
    int id = 0;
    Pending p;
};

// A file URL or an unsupported scheme is settled right here, with done set and no id; an http or
// https URL is started and registered for its answer.
HttpRequest::HttpRequest(std::string url, Headers headers, double timeLimitSeconds,
                         std::size_t maxReply)
    : impl_(std::make_unique<Impl>()) {
    Result& r = impl_->p.result;
    if (url.rfind("file://", 0) == 0) {
        // The path up to a query or fragment, as a file URL names it.
        std::string path = url.substr(7, url.find_first_of("?#", 7) - 7);
        impl_->p.done = true;
        try {
            auto bytes = io::ReadWholeFile(path, kMaxReply + 1);
            if (!bytes) {
                r.error = true;
                r.message = "no file " + path;
            } else if (bytes->size() > kMaxReply) {
                r.error = true;
                r.message = "reply longer than " + std::to_string(kMaxReply) + " bytes";
            } else {
                r.reply.assign(bytes->begin(), bytes->end());
                // An empty file is no error, but it counts as having no reply.
                r.hasReply = !r.reply.empty();
            }
        } catch (const std::exception& e) {
            r.error = true;
            r.message = e.what();
        }
        return;
    }
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        impl_->p.done = true;
        r.error = true;
        r.message = "only http, https and file requests are possible";
        return;
    }
    std::string lines;
    for (auto& [k, v] : headers) lines += k + ":" + v + "\n";
    // 2.5 seconds become 2500 ms; a limit of zero or less becomes 1 ms, so the request times out
    // almost at once.
    int ms = timeLimitSeconds > 0 ? int(timeLimitSeconds * 1000) : 1;
    impl_->id = qv_fetch_start(url.c_str(), lines.c_str(), ms, int(maxReply));
    // Registering after the start is early enough, because the answer comes from the event loop
    // and not from inside qv_fetch_start.
    Requests()[impl_->id] = &impl_->p;
}

HttpRequest::~HttpRequest() {
    if (impl_->id && !impl_->p.done) qv_fetch_abandon(impl_->id);
    // Keeps a late answer from writing into the freed Impl. With id 0 nothing matches and nothing
    // happens.
    Requests().erase(impl_->id);
}

bool HttpRequest::Poll() {
    return impl_->p.done;
}
bool HttpRequest::done() const {
    return impl_->p.done;
}
const HttpRequest::Result& HttpRequest::result() const {
    return impl_->p.result;
}

}  // namespace qv::net

// Takes the answer from the page's script and settles the waiting request; an id no longer
// registered is ignored.
extern "C" EMSCRIPTEN_KEEPALIVE void qv_fetch_done(int id, int status, const char* bytes, int n,
                                                   const char* message, int timedOut) {
    auto& reqs = qv::net::Requests();
    auto it = reqs.find(id);
    if (it == reqs.end()) return;
    qv::net::Pending& p = *it->second;
    reqs.erase(it);
    p.done = true;
    auto& r = p.result;
    r.status = status;
    r.reply.assign(bytes, size_t(n));
    r.hasReply = n > 0;
    // A message from the script wins over the status, so an overlong reply with status 200 is
    // still an error. Without one, a 404 gives "HTTP 404" and keeps its body.
    if (message && *message) {
        r.error = true;
        r.timedOut = timedOut != 0;
        r.message = message;
    } else if (status < 200 || status >= 300) {
        r.error = true;
        r.message = "HTTP " + std::to_string(status);
    }
}
