/*
 * Runs one GET on a curl easy handle inside a multi handle of its own, so the transfer moves only
 * while Poll() is called and never blocks it. The constructor sets up both handles, Poll() drives
 * them, OnData gathers the body, and Finish turns curl's outcome into the Result. The done flag
 * ends the cycle: once it is set, Poll() returns at once and the easy handle is no longer attached
 * to the multi handle.
 */
#include "platform/net/http_request.h"

#include <curl/curl.h>

#include <mutex>

namespace qv::net {

namespace {
// curl_global_init is to run once per process before other curl calls, so the constructor calls
// this first.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

// curl holds raw pointers to this struct and its errbuf, so it lives on the heap at a fixed
// address until the easy handle is cleaned up.
struct HttpRequest::Impl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
    bool done = false;
    bool tooLong = false;
    std::size_t maxReply = kMaxReply;
    Result result;

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* m = static_cast<Impl*>(user);
        size_t n = size * count;
        // Tested before appending, so the reply never passes maxReply. With a limit of 100 and 90
        // bytes held, a chunk of 20 is dropped whole and 90 stay.
        if (m->result.reply.size() + n > m->maxReply) {
            m->tooLong = true;
            return 0;  // ends the transfer with a write error
        }
        m->result.reply.append(data, n);
        return n;
    }

    void Finish(CURLcode code) {
        done = true;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        result.status = status;
        result.hasReply = !result.reply.empty();
        // Checked before the curl code, because the refused chunk also shows up there as a plain
        // write error.
        if (tooLong) {
            result.error = true;
            result.message = "reply longer than " + std::to_string(maxReply) + " bytes";
        } else if (code != CURLE_OK) {
            result.error = true;
            result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
            // errbuf stays empty when curl has no detail to give; the general text for the code is
            // used then.
            result.message = errbuf[0] ? std::string(errbuf) : curl_easy_strerror(code);
        } else if (status != 0 && (status < 200 || status >= 300)) {
            // Status 0 (a file URL) is let through as success, while 304 ends here as "HTTP 304".
            result.error = true;
            result.message = "HTTP " + std::to_string(status);
        }
        if (multi && easy) curl_multi_remove_handle(multi, easy);
    }
};

HttpRequest::HttpRequest(std::string url, Headers headers, double timeLimitSeconds,
                         std::size_t maxReply)
    : impl_(std::make_unique<Impl>()) {
    GlobalInit();
    Impl& m = *impl_;
    m.maxReply = maxReply;
    m.easy = curl_easy_init();
    m.multi = curl_multi_init();
    if (!m.easy || !m.multi) {
        m.done = true;
        m.result.error = true;
        m.result.message = "cannot start a web request";
        return;
    }
    // curl copies each header string but not the list itself, which must therefore outlive the
    // transfer.
    for (auto& [k, v] : headers) m.headers = curl_slist_append(m.headers, (k + ": " + v).c_str());
    // Zero or a negative limit becomes 1 ms, since curl reads 0 as no timeout; 2.5 seconds gives
    // 2500.
    long ms = timeLimitSeconds > 0 ? long(timeLimitSeconds * 1000) : 1;
    curl_easy_setopt(m.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m.easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(m.easy, CURLOPT_HTTPHEADER, m.headers);
    curl_easy_setopt(m.easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(m.easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(m.easy, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(m.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m.easy, CURLOPT_ERRORBUFFER, m.errbuf);
    curl_easy_setopt(m.easy, CURLOPT_WRITEFUNCTION, &Impl::OnData);
    curl_easy_setopt(m.easy, CURLOPT_WRITEDATA, &m);
    if (CURLMcode rc = curl_multi_add_handle(m.multi, m.easy); rc != CURLM_OK) {
        m.done = true;
        m.result.error = true;
        m.result.message = curl_multi_strerror(rc);
    }
}

HttpRequest::~HttpRequest() {
    Impl& m = *impl_;
    // The order matters: detach the easy handle, free it, then the multi handle, and the header
    // list last. When done is set the handle was already detached or never attached.
    if (m.multi && m.easy && !m.done) curl_multi_remove_handle(m.multi, m.easy);
    if (m.easy) curl_easy_cleanup(m.easy);
    if (m.multi) curl_multi_cleanup(m.multi);
    if (m.headers) curl_slist_free_all(m.headers);
}

bool HttpRequest::Poll() {
    Impl& m = *impl_;
    if (m.done) return true;
    int running = 0;
    CURLMcode rc = curl_multi_perform(m.multi, &running);
    // A failure of the multi handle itself brings no message for the transfer, so the result is
    // filled in here instead of by Finish.
    if (rc != CURLM_OK) {
        m.done = true;
        m.result.error = true;
        m.result.message = curl_multi_strerror(rc);
        curl_multi_remove_handle(m.multi, m.easy);
        return true;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == m.easy) {
            // The message belongs to curl and dies when Finish detaches the handle, so the code is
            // passed by value and msg is not touched again.
            m.Finish(msg->data.result);
            return true;
        }
    }
    return false;
}

bool HttpRequest::done() const {
    return impl_->done;
}
const HttpRequest::Result& HttpRequest::result() const {
    return impl_->result;
}

}  // namespace qv::net
