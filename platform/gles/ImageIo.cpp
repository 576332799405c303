/*
 * Moves pictures between PNG files and Image's RGBA bytes. Loading reads the whole file into
 * memory, asks stb for the size in the header, and decodes only once that size is accepted, so the
 * output image is touched only on success. Writing checks the pixel array, cuts it to RGB, encodes
 * it into a string in memory and hands that to the atomic writer last, so a failed encoding never
 * reaches the file.
 */
#include "platform/gles/ImageIo.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedRead.h"
#include "platform/gles/Stb.h"

namespace render {

bool loadPng(const std::filesystem::path& file, Image& out, std::string& error) {
  std::string bytes;
  if (engine::readBoundedRegularFile(file, engine::kContentFileLimit, bytes, error) != engine::FileRead::Ok)
    return false;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    const char* why = stbi_failure_reason();
    error = why ? why : "not a PNG";
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    error = "its header says " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
            std::to_string(kMaxImageSide) + " x " + std::to_string(kMaxImageSide) + " a texture may be";
    return false;
  }
  // Asks for four channels whatever the file holds, so a grey or RGB picture also fills rgba;
  // channels receives the file's own count.
  unsigned char* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    error = why ? why : "cannot read";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

bool writePng(const std::filesystem::path& file, const Image& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() <
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    error = "there is no picture to write";
    return false;
  }
  // Only a new file or a regular one is written over: a planted link is not followed, a FIFO
  // is not waited on, a device such as /dev/full cannot swallow the picture.
  struct stat st {};
  if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = file.string() + " is not a regular file";
    return false;
  }
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) *
                                static_cast<std::size_t>(image.height) * 3);
  // i steps four bytes while j steps three, which drops the alpha: pixel 2 is read from bytes 8 to
  // 10 and written to 6 to 8.
  for (std::size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
    rgb[j] = image.rgba[i];
    rgb[j + 1] = image.rgba[i + 1];
    rgb[j + 2] = image.rgba[i + 2];
  }
  std::string png;
  // Has no captures, so it converts to the plain function pointer stb takes; the string reaches it
  // through context.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 3, rgb.data(), image.width * 3)) {
    error = "the picture could not be encoded";
    return false;
  }
  return engine::writeFileAtomically(file, png, error);
}

}  // namespace render
