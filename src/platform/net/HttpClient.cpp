#include "platform/net/HttpClient.h"

// Over libcurl; the browser build has no HTTP client (HttpClientBrowser.cpp).
#if !defined(__EMSCRIPTEN__)

#include <curl/curl.h>

#include <cctype>
#include <mutex>

namespace af {
namespace {

// libcurl's global set-up is not thread-safe: done once, before the first handle.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

long Milliseconds(double seconds) { return seconds <= 0 ? 1 : long(seconds * 1000 + 0.5); }

}  // namespace

HttpClient::HttpClient(HttpTimeouts timeouts) : timeouts_(timeouts) {
    GlobalInit();
    curl_ = curl_easy_init();
}

HttpClient::~HttpClient() {
    if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

int HttpClient::Progress(void* self, long long, long long, long long, long long) {
    return static_cast<HttpClient*>(self)->cancelled_ ? 1 : 0;
}

HttpResponse HttpClient::Get(const std::string& url, const std::vector<std::string>& headers) {
    return Send(url, nullptr, headers);
}

HttpResponse HttpClient::PostJson(const std::string& url, const std::string& body, const std::vector<std::string>& headers) {
    std::vector<std::string> all = headers;
    all.push_back("Content-Type: application/json");
    return Send(url, &body, all);
}

HttpResponse HttpClient::Send(const std::string& url, const std::string* postBody, const std::vector<std::string>& headers) {
    HttpResponse response;
    CURL* c = static_cast<CURL*>(curl_);
    if (!c) {
        response.error = "the HTTP library could not start";
        return response;
    }
    if (cancelled_) {
        response.error = "cancelled";
        return response;
    }
    curl_easy_reset(c);
    curl_slist* list = nullptr;
    for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
    list = curl_slist_append(list, "Expect:");  // no 100-continue round trip for a small body
    char errors[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we are not the main thread
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(timeouts_.connectSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, Milliseconds(timeouts_.totalSeconds));
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    if (postBody) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(postBody->size()));
    }
    const CURLcode rc = curl_easy_perform(c);
    curl_slist_free_all(list);
    if (rc != CURLE_OK) {
        response.error = errors[0] ? errors : curl_easy_strerror(rc);
        response.body.clear();
        return response;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    return response;
}

}  // namespace af

#endif
