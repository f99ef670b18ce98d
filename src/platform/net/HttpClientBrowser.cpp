#include "platform/net/HttpClient.h"

// The browser build leaves libcurl out: every request comes back unanswered, with the reason, so a
// provider that needs the network fails the way it does when the server is down.
#if defined(__EMSCRIPTEN__)

namespace af {

HttpClient::HttpClient(HttpTimeouts timeouts) : timeouts_(timeouts) {}

HttpClient::~HttpClient() = default;

int HttpClient::Progress(void*, long long, long long, long long, long long) { return 0; }

HttpResponse HttpClient::Get(const std::string& url, const std::vector<std::string>& headers) {
    return Send(url, nullptr, headers);
}

HttpResponse HttpClient::PostJson(const std::string& url, const std::string& body, const std::vector<std::string>& headers) {
    return Send(url, &body, headers);
}

HttpResponse HttpClient::Send(const std::string&, const std::string*, const std::vector<std::string>&) {
    HttpResponse response;
    response.error = "this build has no HTTP client";
    return response;
}

}  // namespace af

#endif
