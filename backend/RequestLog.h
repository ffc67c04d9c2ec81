// What the server received, kept in memory for tests: one entry per request, in arrival
// order, added before the request is handled and given its answer's code before the answer
// is written. The "password" form field is kept as "<redacted>"; the Authorization header
// is kept as sent, in memory only, so that tests can check what a client sends.
#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle::Backend {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct ReceivedRequest {
    std::string method;
    std::string path;    // without the query
    Fields query;        // decoded, in the order sent
    Fields form;         // decoded, in the order sent
    Fields headers;      // names as sent; looked up without regard to case
    std::string body;    // empty for a sign-in, whose body holds the password
    int status = 0;      // the answer's code; 0 while the answer is pending

    bool HasForm(std::string_view name) const;
    std::string Form(std::string_view name) const;    // first value, or empty
    std::string Query(std::string_view name) const;   // first value, or empty
    std::string Header(std::string_view name) const;  // first value, or empty
    std::vector<std::string> FormNames() const;       // in the order sent
};

class RequestLog {
public:
    std::size_t Add(ReceivedRequest request);  // returns its index
    void SetStatus(std::size_t index, int status);
    std::vector<ReceivedRequest> All() const;
    std::vector<ReceivedRequest> On(std::string_view path) const;  // full path or a bare endpoint name
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    std::size_t cleared_ = 0;  // indexes handed out before the last Clear
};

}  // namespace Quendle::Backend
