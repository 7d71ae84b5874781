/*
 * Encodes and decodes lengths and strings in a byte stream. Writers append to a vector; readers
 * take a position by reference and move it past what they consumed, so calls chain, and they throw
 * FormatError with the starting offset when a length or string does not fit.
 */
#include "engine/services/LengthPrefixed.h"

namespace rs::lp {

void Write7BitInt(std::vector<std::uint8_t>& out, std::uint32_t v) {
    while (v >= 0x80) {
        // The cast keeps the low eight bits, and the high bit says more follows: 300 becomes AC
        // 02.
        out.push_back(std::uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(std::uint8_t(v));
}

void WriteString(std::vector<std::uint8_t>& out, std::string_view s) {
    if (s.size() > 0x7fffffffu) throw std::length_error("string too long for a length prefix");
    Write7BitInt(out, std::uint32_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

std::uint32_t Read7BitInt(const std::uint8_t* data, std::size_t size, std::size_t& pos) {
    const std::size_t start = pos;
    // Five groups of seven bits make 35, so the value is gathered in 64 bits and checked before it
    // is narrowed.
    std::uint64_t v = 0;
    for (int i = 0; i < 5; ++i) {
        if (pos >= size) throw FormatError("length at byte " + std::to_string(start) + " runs past the end");
        std::uint8_t b = data[pos++];
        v |= std::uint64_t(b & 0x7f) << (7 * i);
        if (!(b & 0x80)) {
            if (v > 0x7fffffffu) throw FormatError("length at byte " + std::to_string(start) + " is too large");
            return std::uint32_t(v);
        }
    }
    throw FormatError("length at byte " + std::to_string(start) + " is longer than 5 bytes");
}

std::string ReadString(const std::uint8_t* data, std::size_t size, std::size_t& pos) {
    const std::size_t start = pos;
    std::uint32_t n = Read7BitInt(data, size, pos);
    // Read7BitInt leaves pos at or before size, so the subtraction cannot wrap.
    if (n > size - pos)
        throw FormatError("string at byte " + std::to_string(start) + " claims " + std::to_string(n) +
                          " bytes but only " + std::to_string(size - pos) + " are left");
    std::string s(reinterpret_cast<const char*>(data + pos), n);
    pos += n;
    return s;
}

std::vector<std::string> ReadAllRecords(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        try {
            out.push_back(ReadString(bytes.data(), bytes.size(), pos));
        } catch (const FormatError& e) {
            throw FormatError("record " + std::to_string(out.size() + 1) + ": " + e.what());
        }
    }
    return out;
}

}  // namespace rs::lp
