#pragma once
// Strings prefixed by their UTF-8 byte length as a 7-bit variable-length integer (low seven bits
// first, high bit set on every byte but the last): the string form of [MS-NRBF]
// LengthPrefixedString and of the error log's records.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rs::lp {

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Write7BitInt(std::vector<std::uint8_t>& out, std::uint32_t v);
void WriteString(std::vector<std::uint8_t>& out, std::string_view s);

// Reads a 7-bit length at pos (advancing it): at most 5 bytes, value at most INT32_MAX.
// Throws FormatError naming the byte offset.
std::uint32_t Read7BitInt(const std::uint8_t* data, std::size_t size, std::size_t& pos);
// Reads a length-prefixed string at pos; its length must fit in the bytes left.
std::string ReadString(const std::uint8_t* data, std::size_t size, std::size_t& pos);

// A whole file of length-prefixed records (the error log). Throws FormatError on a torn record.
std::vector<std::string> ReadAllRecords(const std::vector<std::uint8_t>& bytes);

}  // namespace rs::lp
