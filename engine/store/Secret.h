// Bytes of a secret (a password, a token, a key) that are wiped from memory when dropped.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Store {

// Each object owns its own copy of the bytes, so wiping one leaves copies intact. Views and
// pointers handed out are good only until the next wipe or assignment.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string_view bytes) : bytes_(bytes) {}
    Secret(const Secret& other) : bytes_(other.bytes_) {}
    // Copies and then wipes, because moving a std::string may leave short contents behind in the
    // source's inline buffer.
    Secret(Secret&& other) noexcept : bytes_(other.bytes_) { other.Wipe(); }
    Secret& operator=(const Secret& other) {
        if (this != &other) {
            Wipe();
            bytes_ = other.bytes_;
        }
        return *this;
    }
    Secret& operator=(Secret&& other) noexcept {
        if (this != &other) {
            // Wiped before assigning, since the assignment may free the old buffer with its
            // contents still in it.
            Wipe();
            bytes_ = other.bytes_;
            other.Wipe();
        }
        return *this;
    }
    ~Secret() { Wipe(); }

    std::string_view View() const { return bytes_; }
    const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(bytes_.data()); }
    std::size_t Size() const { return bytes_.size(); }
    bool Empty() const { return bytes_.empty(); }

    void Wipe() noexcept;

private:
    std::string bytes_;
};

}  // namespace Engine::Store
