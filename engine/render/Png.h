#pragma once
// PNG output for screenshots (stb_image_write).
#include <cstdint>
#include <string>
#include <vector>

namespace rs {
// `rgba` holds width×height×4 bytes, top row first. False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
}  // namespace rs
