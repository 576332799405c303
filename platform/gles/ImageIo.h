#pragma once
// PNG in and out, for textures and screenshots. A texture is read with the bounded regular-file
// reader (a FIFO or a device in its place is refused, not waited on) and its size is checked in
// its header before any pixel is decoded, so a small file claiming a huge picture costs nothing.
// A screenshot goes through a temporary file and a rename, never through what sits at its name.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace render {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top first
};

// The largest picture a texture may be, a side; larger ones are refused from their header.
inline constexpr int kMaxImageSide = 4096;

// False with the reason when the file is missing, no PNG, not a regular file, more than the
// content's file limit or a picture larger than kMaxImageSide a side.
bool loadPng(const std::filesystem::path& file, Image& out, std::string& error);
// RGB of an RGBA image, rows top first. False with the reason when the file cannot be written
// whole, or when something other than a regular file (a link, a FIFO, a device, a folder) is at
// its name; what was there is then left as it was.
bool writePng(const std::filesystem::path& file, const Image& image, std::string& error);

}  // namespace render
