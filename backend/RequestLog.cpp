/*
 * Stores received requests behind one mutex and hands out copies, so tests can inspect them while
 * server threads keep adding. An entry's index counts from the log's creation rather than from the
 * start of the vector, which lets it outlive a Clear. Field lookups return the first match, or
 * empty text when there is none.
 */
#include "backend/RequestLog.h"

#include "backend/Protocol.h"

#include <algorithm>
#include <cctype>

namespace Quendle::Backend {

namespace {
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for most negative values, hence the casts to unsigned char.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string First(const Fields& fields, std::string_view name, bool anyCase) {
    for (const auto& [key, value] : fields)
        if (anyCase ? SameName(key, name) : key == name) return value;
    return {};
}
}  // namespace

bool ReceivedRequest::HasForm(std::string_view name) const {
    return std::any_of(form.begin(), form.end(), [&](const auto& f) { return f.first == name; });
}
std::string ReceivedRequest::Form(std::string_view name) const { return First(form, name, false); }
std::string ReceivedRequest::Query(std::string_view name) const { return First(query, name, false); }
std::string ReceivedRequest::Header(std::string_view name) const { return First(headers, name, true); }
std::vector<std::string> ReceivedRequest::FormNames() const {
    std::vector<std::string> names;
    for (const auto& f : form) names.push_back(f.first);
    return names;
}

std::size_t RequestLog::Add(ReceivedRequest request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
    return cleared_ + requests_.size() - 1;
}

void RequestLog::SetStatus(std::size_t index, int status) {
    std::lock_guard lock(mutex_);
    // After Clear drops three entries, cleared_ is 3 and the next Add returns 3. A late
    // SetStatus(1) then belongs to a dropped request and is ignored, while SetStatus(3) reaches
    // element 0.
    if (index < cleared_) return;
    index -= cleared_;
    if (index < requests_.size()) requests_[index].status = status;
}

std::vector<ReceivedRequest> RequestLog::All() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<ReceivedRequest> RequestLog::On(std::string_view path) const {
    auto full = EndpointPath(path);
    std::lock_guard lock(mutex_);
    std::vector<ReceivedRequest> out;
    for (const auto& r : requests_)
        if (r.path == full) out.push_back(r);
    return out;
}

void RequestLog::Clear() {
    std::lock_guard lock(mutex_);
    cleared_ += requests_.size();
    requests_.clear();
}

}  // namespace Quendle::Backend
