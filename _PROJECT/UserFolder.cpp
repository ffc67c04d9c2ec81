/*
 * Turns a user name into one folder name, or refuses it. UserFolder rejects the special names
 * first, then walks the name byte by byte: plain ASCII is copied, a well-formed UTF-8 sequence is
 * copied whole, and other bytes are escaped, while separators and control characters end the walk
 * with a refusal. UserFile checks the file name on its own and then joins it to that folder.
 */
#include "_PROJECT/UserFolder.h"

#include "engine/core/Log.h"

#include <array>
#include <cstddef>

namespace Quendle::Container {

namespace {

constexpr std::size_t kMaxFolderBytes = 255;
constexpr std::array<std::string_view, 2> kReservedTopLevel = {"Queue.dat", "Preferences.json"};

bool IsOrdinaryAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '@' ||
           c == '-' || c == '_' || c == ' ';
}

// Length of the well-formed UTF-8 sequence of a non-ASCII character starting at `at`, or 0.
// Sets `control` for the C1 controls U+0080-U+009F.
std::size_t Utf8Length(std::string_view text, std::size_t at, bool& control) {
    // Plain char may be signed, so bytes from 0x80 up would compare as negative numbers without
    // this cast.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t code = 0;
    // Leads 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. For
    // "é" (C3 A9) the lead gives 3, and the loop below makes (3 << 6) | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Has to come before the loop, which reads the following bytes without a bounds check of its
    // own.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not well formed.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    control = code >= 0x80 && code <= 0x9F;
    return length;
}

std::optional<std::string> Refuse(std::string_view why) {
    Engine::Log::Error("A user name was refused as a folder name: " + std::string(why));
    return std::nullopt;
}

}  // namespace

std::optional<std::string> UserFolder(std::string_view username) {
    if (username.empty()) return Refuse("it is empty");
    if (username == "." || username == "..") return Refuse("it names a folder of its own");
    // The dot after the reserved name matters: "Queue.dat.tmp" is refused, while "Queue.dat2"
    // passes. The comparison is case-sensitive.
    for (auto reserved : kReservedTopLevel)
        if (username == reserved ||
            (username.size() > reserved.size() && username.substr(0, reserved.size()) == reserved &&
             username[reserved.size()] == '.'))
            return Refuse("it clashes with a file of the store");

    static const char hex[] = "0123456789ABCDEF";
    std::string folder;
    folder.reserve(username.size());
    for (std::size_t i = 0; i < username.size();) {
        unsigned char c = static_cast<unsigned char>(username[i]);
        if (c == '/' || c == '\\') return Refuse("it holds a path separator");
        if (c < 0x20 || c == 0x7F) return Refuse("it holds a control character");
        if (IsOrdinaryAscii(c)) {
            folder += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            bool control = false;
            if (std::size_t length = Utf8Length(username, i, control); length > 0) {
                if (control) return Refuse("it holds a control character");
                folder.append(username.substr(i, length));
                i += length;
                continue;
            }
        }
        // Reached by other ASCII and by a byte that starts no well-formed sequence; one byte is
        // consumed, so decoding resumes at the next. "+" becomes "%2B", and a name spelled "%2B"
        // becomes "%252B", which keeps the two apart.
        folder += '%';
        folder += hex[c >> 4];
        folder += hex[c & 15];
        ++i;
    }
    // Measured after escaping, which can triple the length: 85 plus signs give 255 bytes and pass,
    // 86 give 258 and are refused.
    if (folder.size() > kMaxFolderBytes) return Refuse("it is too long");
    return folder;
}

std::optional<std::filesystem::path> UserFile(std::string_view username, std::string_view fileName) {
    // The explicit length 3 keeps the NUL byte in the search set; without it the set would end
    // after the backslash.
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        Engine::Log::Error("Refused a user file name that is not a plain file name");
        return std::nullopt;
    }
    auto folder = UserFolder(username);
    if (!folder) return std::nullopt;
    return std::filesystem::path(*folder) / std::string(fileName);
}

}  // namespace Quendle::Container
