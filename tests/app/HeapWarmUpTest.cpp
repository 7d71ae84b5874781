/*
 * Checks that a HeapWarmUp brings the pages of its range into memory and leaves the heap usable
 * meanwhile. The test copies the range out, writes blocks while the object lives, and after its
 * destruction asks mincore which pages are resident and compares the written values.
 */
#include "app/HeapWarmUp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Pages of [begin, end) not resident in memory.
std::size_t MissingPages(const char* begin, const char* end) {
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((std::size_t(end - begin) + page - 1) / page);
    // A failed mincore counts the whole range as missing, so an error fails the test instead of
    // passing as zero.
    if (::mincore(const_cast<char*>(begin), std::size_t(end - begin), in.data()) != 0) return in.size();
    std::size_t missing = 0;
    for (unsigned char v : in) missing += (v & 1) == 0;
    return missing;
}

TEST(HeapWarmUp, FaultsInTheHeapItPreparesAndChangesNothingInIt) {
    std::vector<std::unique_ptr<std::uint32_t[]>> blocks;
    const char* begin;
    const char* end;
    {
        // The inner scope destroys the warm-up before residency is checked; begin and end live
        // outside it because they are needed afterwards.
        rs::app::HeapWarmUp warmUp(4u << 20);
        begin = warmUp.begin();
        end = warmUp.end();
        if (!begin) GTEST_SKIP() << "no warm-up with this allocator or kernel";
        EXPECT_GE(std::size_t(end - begin), (4u << 20) - 2 * std::size_t(sysconf(_SC_PAGESIZE)));
        // The heap is used while the pages come in: what is written there stays.
        for (std::uint32_t i = 0; i < 2000; ++i) {
            blocks.emplace_back(new std::uint32_t[64]);
            for (std::uint32_t k = 0; k < 64; ++k) blocks.back()[k] = i * 64 + k;
        }
    }
    EXPECT_EQ(MissingPages(begin, end), 0u);
    for (std::uint32_t i = 0; i < blocks.size(); ++i)
        for (std::uint32_t k = 0; k < 64; ++k) ASSERT_EQ(blocks[i][k], i * 64 + k) << i << " " << k;
}

TEST(HeapWarmUp, NothingAskedNothingDone) {
    rs::app::HeapWarmUp warmUp(0);
    EXPECT_EQ(warmUp.begin(), nullptr);
    EXPECT_EQ(warmUp.end(), nullptr);
}

}  // namespace
