// libFuzzer driver for the save-file reader: any byte string must parse or fail with
// FormatError, never crash, hang or allocate beyond what the input can justify.
#include "engine/services/Nrbf.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        rs::nrbf::Read(std::span<const std::uint8_t>(data, size));
    } catch (const rs::nrbf::FormatError&) {
    }
    return 0;
}
