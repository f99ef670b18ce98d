#include "platform/net/HttpClient.h"

// Over libcurl; the browser build has no HTTP client (HttpClientBrowser.cpp).
#if !defined(__EMSCRIPTEN__)

#include <curl/curl.h>
#include <dlfcn.h>

#include <cctype>
#include <mutex>

namespace af {
namespace {

// libcurl is loaded when the first client is made rather than with the program: it brings some thirty
// libraries (TLS, Kerberos, LDAP...) whose loading and relocation cost every start about ten
// milliseconds, and most runs never speak HTTP. Without it the client answers every call with why.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    void (*easyReset)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    std::string error;  // why it could not be loaded; empty once it is
};

template <class F>
bool Find(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
}

Curl LoadCurl() {
    Curl c;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        c.error = std::string("the HTTP library could not be loaded (") + (why ? why : "libcurl.so.4") + ")";
        return c;
    }
    const bool all = Find(library, "curl_global_init", c.globalInit) && Find(library, "curl_easy_init", c.easyInit) &&
                     Find(library, "curl_easy_cleanup", c.easyCleanup) && Find(library, "curl_easy_reset", c.easyReset) &&
                     Find(library, "curl_easy_setopt", c.easySetopt) && Find(library, "curl_easy_perform", c.easyPerform) &&
                     Find(library, "curl_easy_getinfo", c.easyGetinfo) &&
                     Find(library, "curl_easy_strerror", c.easyStrerror) &&
                     Find(library, "curl_slist_append", c.slistAppend) &&
                     Find(library, "curl_slist_free_all", c.slistFreeAll);
    if (!all) {
        c = Curl{};
        c.error = "the HTTP library libcurl.so.4 lacks a function the game needs";
        return c;
    }
    // libcurl's global set-up is not thread-safe: done once, here, before the first handle. The library
    // stays loaded for the program's life.
    c.globalInit(CURL_GLOBAL_DEFAULT);
    return c;
}

const Curl& Library() {
    static std::once_flag once;
    static Curl curl;
    std::call_once(once, [] { curl = LoadCurl(); });
    return curl;
}

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

long Milliseconds(double seconds) { return seconds <= 0 ? 1 : long(seconds * 1000 + 0.5); }

}  // namespace

HttpClient::HttpClient(HttpTimeouts timeouts) : timeouts_(timeouts) {
    if (Library().easyInit) curl_ = Library().easyInit();
}

HttpClient::~HttpClient() {
    if (curl_) Library().easyCleanup(static_cast<CURL*>(curl_));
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
    const Curl& curl = Library();
    CURL* c = static_cast<CURL*>(curl_);
    if (!c) {
        response.error = curl.error.empty() ? "the HTTP library could not start" : curl.error;
        return response;
    }
    if (cancelled_) {
        response.error = "cancelled";
        return response;
    }
    curl.easyReset(c);
    curl_slist* list = nullptr;
    for (const std::string& h : headers) list = curl.slistAppend(list, h.c_str());
    list = curl.slistAppend(list, "Expect:");  // no 100-continue round trip for a small body
    char errors[CURL_ERROR_SIZE] = {0};
    curl.easySetopt(c, CURLOPT_URL, url.c_str());
    curl.easySetopt(c, CURLOPT_HTTPHEADER, list);
    curl.easySetopt(c, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we are not the main thread
    curl.easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(timeouts_.connectSeconds));
    curl.easySetopt(c, CURLOPT_TIMEOUT_MS, Milliseconds(timeouts_.totalSeconds));
    curl.easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easySetopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl.easySetopt(c, CURLOPT_WRITEDATA, &response.body);
    curl.easySetopt(c, CURLOPT_ERRORBUFFER, errors);
    curl.easySetopt(c, CURLOPT_NOPROGRESS, 0L);
    curl.easySetopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl.easySetopt(c, CURLOPT_XFERINFODATA, this);
    if (postBody) {
        curl.easySetopt(c, CURLOPT_POST, 1L);
        curl.easySetopt(c, CURLOPT_POSTFIELDS, postBody->data());
        curl.easySetopt(c, CURLOPT_POSTFIELDSIZE, long(postBody->size()));
    }
    const CURLcode rc = curl.easyPerform(c);
    curl.slistFreeAll(list);
    if (rc != CURLE_OK) {
        response.error = errors[0] ? errors : curl.easyStrerror(rc);
        response.body.clear();
        return response;
    }
    long status = 0;
    curl.easyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    return response;
}

}  // namespace af

#endif
