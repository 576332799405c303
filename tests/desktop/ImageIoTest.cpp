// Textures and screenshots against hostile files: a picture's size is checked in its header
// before it is decoded, nothing but a regular file is read or written over, and a screenshot that
// cannot be written whole says so. Cases that hang or eat memory when faulty run in a child.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gles/ImageIo.h"
#include "support/ChildRun.h"
#include "support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;
using render::Image;

// Fills every byte with 200, alpha included, so the picture is even and slightly see-through. The
// product w * h * 4 is worked out in int before the cast, so the sides must stay small; the tests
// go no higher than 8 x 8.
Image picture(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<std::size_t>(w * h * 4), 200);
  return img;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A real PNG whose header is made to claim w x h pixels (the size sits at bytes 16 to 23).
void writeClaiming(const fs::path& file, std::uint32_t w, std::uint32_t h) {
  std::string error;
  // ASSERT_TRUE needs a void function and leaves only this helper when it fails; the calling test
  // runs on.
  ASSERT_TRUE(render::writePng(file, picture(8, 8), error)) << error;
  std::string png = bytesOf(file);
  // PNG stores numbers with the high byte first, so i = 0 takes the top eight bits: 16384 becomes
  // 00 00 40 00. The header's checksum and the pixel data stay those of the 8 x 8 picture.
  for (int i = 0; i < 4; ++i) {
    png[static_cast<std::size_t>(16 + i)] = static_cast<char>(w >> (24 - 8 * i));
    png[static_cast<std::size_t>(20 + i)] = static_cast<char>(h >> (24 - 8 * i));
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << png;
}

class ImageIoTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::makeTempDir("hc-image"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ImageIoTest, AHugePictureIsRefusedFromItsHeader) {
  struct Case {
    std::uint32_t w, h;
  };
  // The first two would take 1 GiB and 640 MB as RGBA. The third is tiny but one pixel too wide,
  // which shows that the limit holds for each side and not for the area.
  for (const Case& c : {Case{16384, 16384}, Case{20000, 8000}, Case{4097, 16}}) {
    const fs::path file = dir_ / "huge.png";
    writeClaiming(file, c.w, c.h);
    const auto got = testsupport::inChild([&] {
      Image img;
      std::string error;
      return render::loadPng(file, img, error) ? std::string("decoded") : error;
    });
    ASSERT_TRUE(got) << c.w << "x" << c.h << ": the child ran out of time or memory";
    EXPECT_EQ(*got, "its header says " + std::to_string(c.w) + " x " + std::to_string(c.h) +
                        " pixels, more than the 4096 x 4096 a texture may be");
  }
  // The counter-check: claiming the true 8 x 8 leaves the bytes as they were, so the patching
  // itself is not what gets a file refused.
  writeClaiming(dir_ / "fine.png", 8, 8);
  Image img;
  std::string error;
  EXPECT_TRUE(render::loadPng(dir_ / "fine.png", img, error)) << error;
  EXPECT_EQ(img.width, 8);
}

TEST_F(ImageIoTest, AFifoInATexturesPlaceIsRefusedNotWaitedOn) {
  const fs::path fifo = dir_ / "PaintAtlas.png";
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto got = testsupport::inChild([&] {
    Image img;
    std::string error;
    return render::loadPng(fifo, img, error) ? std::string("decoded") : error;
  });
  ASSERT_TRUE(got) << "the read waited on the FIFO";
  EXPECT_NE(got->find("not a regular file"), std::string::npos) << *got;
}

TEST_F(ImageIoTest, AScreenshotIsWrittenWholeOrRefusedAndNothingElseIsTouched) {
  std::string error;
  const fs::path shot = dir_ / "shot.png";
  ASSERT_TRUE(render::writePng(shot, picture(4, 3), error)) << error;
  Image back;
  ASSERT_TRUE(render::loadPng(shot, back, error)) << error;
  EXPECT_EQ(back.width, 4);
  EXPECT_EQ(back.height, 3);
  ASSERT_TRUE(render::writePng(shot, picture(5, 5), error)) << "a regular file is written over";

  const fs::path target = dir_ / "precious.txt";
  std::ofstream(target) << "keep me";
  // The link leads to a regular file, so a check that followed links would let it through and
  // overwrite the target.
  fs::create_symlink(target, dir_ / "link.png");
  ASSERT_EQ(::mkfifo((dir_ / "fifo.png").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.png");
  // Each path is of another kind: a link, a pipe, a folder and a device. The expected message
  // names the path as given, so for the link it is the link and not its target.
  for (const fs::path& bad :
       {dir_ / "link.png", dir_ / "fifo.png", dir_ / "folder.png", fs::path("/dev/full")}) {
    const auto got = testsupport::inChild([&] {
      std::string why;
      return render::writePng(bad, picture(4, 4), why) ? std::string("written") : why;
    });
    ASSERT_TRUE(got) << bad << ": the write hung";
    EXPECT_EQ(*got, bad.string() + " is not a regular file");
  }
  EXPECT_EQ(bytesOf(target), "keep me") << "the link's target is untouched";
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
  // Looks over the whole folder, so leftovers of the two writes that succeeded would show up as
  // well as those of the refused ones.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << "no temporary is left";
}

}  // namespace
