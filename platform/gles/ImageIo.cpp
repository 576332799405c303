/*
 * Moves images between files and memory through the stb library, using 4 bytes a pixel in memory
 * and 3 in written files.
 */
#include "platform/gles/ImageIo.h"

#include "platform/gles/Stb.h"

namespace render {

bool loadPng(const std::filesystem::path& file, Image& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so the size copied below does not depend on
  // channels.
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = why ? why : "cannot read";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

bool writePng(const std::filesystem::path& file, const Image& image) {
  // Rejects empty images and short buffers, which the copy loop would otherwise read past.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    return false;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) *
                                static_cast<std::size_t>(image.height) * 3);
  for (std::size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
    rgb[j] = image.rgba[i];
    rgb[j + 1] = image.rgba[i + 1];
    rgb[j + 2] = image.rgba[i + 2];
  }
  // The last argument is the bytes per row, with no padding.
  return stbi_write_png(file.string().c_str(), image.width, image.height, 3, rgb.data(), image.width * 3) !=
         0;
}

}  // namespace render
