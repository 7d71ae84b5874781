// libFuzzer driver for the error-log reader (7-bit length-prefixed UTF-8 records).
#include "engine/services/LengthPrefixed.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        rs::lp::ReadAllRecords(std::vector<std::uint8_t>(data, data + size));
    } catch (const rs::lp::FormatError&) {
    }
    return 0;
}
