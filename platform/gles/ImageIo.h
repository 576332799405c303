#pragma once
// PNG in and out, for textures and screenshots.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace render {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top first
};

// False with the reason when the file is missing or no PNG.
bool loadPng(const std::filesystem::path& file, Image& out, std::string& error);
// RGB of an RGBA image, rows top first. False when the file cannot be written.
bool writePng(const std::filesystem::path& file, const Image& image);

}  // namespace render
