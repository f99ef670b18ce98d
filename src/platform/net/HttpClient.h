#pragma once
// A blocking HTTP client for one worker thread: each call sends one request and waits for its answer,
// within the connect and total timeouts, so a server that is down or stalls costs that thread a
// bounded wait and nothing more. Connections are kept alive between calls. One client is used by one
// thread at a time; Cancel may be called from any thread and makes the call in progress (and later
// ones) give up at once.
#include <atomic>
#include <string>
#include <vector>

namespace af {

struct HttpResponse {
    int status = 0;      // 0: no answer (the error says why)
    std::string body;
    std::string error;   // empty when an answer came
    bool answered() const { return status != 0; }
};

struct HttpTimeouts {
    double connectSeconds = 2;
    double totalSeconds = 5;
};

class HttpClient {
public:
    explicit HttpClient(HttpTimeouts timeouts);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // `headers` are full header lines ("Authorization: Bearer ..."). A JSON body goes with its type.
    HttpResponse Get(const std::string& url, const std::vector<std::string>& headers = {});
    HttpResponse PostJson(const std::string& url, const std::string& body, const std::vector<std::string>& headers = {});

    void Cancel() { cancelled_ = true; }

    // A path segment with every byte outside letters, digits and -._~ percent-encoded.
    static std::string EscapeSegment(const std::string& text);

private:
    HttpResponse Send(const std::string& url, const std::string* postBody, const std::vector<std::string>& headers);
    static int Progress(void* self, long long, long long, long long, long long);

    const HttpTimeouts timeouts_;
    void* curl_ = nullptr;
    std::atomic<bool> cancelled_{false};
};

}  // namespace af
