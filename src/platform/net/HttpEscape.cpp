/*
 * Percent-encodes text byte by byte, so a slash becomes %2F and cannot split the path.
 */
#include "platform/net/HttpClient.h"

#include <cctype>

namespace af {

std::string HttpClient::EscapeSegment(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, since std::isalnum and the kHex index need bytes above 127 to be non-negative.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') out += char(c);
        else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace af
