/*
 * Writes a wall as a short checked text and reads it back. encodeWall packs a sorted draft into
 * bytes, and codeOfBytes appends the checksum and turns them into base-64url characters.
 * decodeWall runs the same path backwards and stops at the first problem with a message for the
 * player, so a wall comes out only after the characters, checksum, version, length and the draft's
 * own rules have all passed. The two directions share the byte layout and the alphabet order, so a
 * change to one needs the same change in the other.
 */
#include "puzzle/WallCode.h"

#include <cstdint>
#include <vector>

namespace puzzle {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kHeaderBytes = 4, kCheckBytes = 2;

// CRC-16/CCITT over the bytes and then their count: catches every single mistyped character, and
// the count keeps a code with a zero byte added or dropped at its end from checking out.
std::uint16_t crc16(const std::vector<std::uint8_t>& bytes, std::size_t n) {
  std::uint16_t crc = 0xFFFF;
  const auto feed = [&crc](std::uint8_t byte) {
    // The byte enters at the high end, and the bit about to be shifted out decides whether the
    // polynomial is mixed in.
    crc = static_cast<std::uint16_t>(crc ^ (byte << 8));
    for (int b = 0; b < 8; ++b)
      crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  };
  for (std::size_t i = 0; i < n; ++i) feed(bytes[i]);
  // Only the low eight bits of the count are fed.
  feed(static_cast<std::uint8_t>(n));
  return crc;
}

std::string toBase64Url(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::uint8_t b : bytes) {
    // Old bits may fall off the top of acc: fewer than six are still waiting when a byte arrives,
    // and the mask below hides the rest.
    acc = (acc << 8) | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(acc >> bits) & 63];
    }
  }
  // Two or four bits can remain; they are padded with zeros on the right. The single byte 0x01
  // gives "AQ": six zero bits, then 01 padded to 010000, which is 16.
  if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63];
  return out;
}

// The inverse of kAlphabet: each result is the character's position there, or -1 for a character
// outside it.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

DecodedWall fail(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

std::string encodeWall(WallDraft d) {
  d.sortPieces();
  std::vector<std::uint8_t> bytes;
  bytes.push_back(static_cast<std::uint8_t>(kWallCodeVersion));
  // Sides run from 1 to 16, so one less fits a nibble: 8 by 12 is stored as 0x7B.
  bytes.push_back(static_cast<std::uint8_t>(((d.width - 1) << 4) | (d.height - 1)));
  bytes.push_back(static_cast<std::uint8_t>((d.startX << 4) | d.startZ));
  // One byte is enough for a valid wall: fixtures do not overlap and the start stays free, so 16
  // by 16 cells hold at most 255.
  bytes.push_back(static_cast<std::uint8_t>(d.pieces.size()));
  for (const Piece& p : d.pieces) {
    bytes.push_back(static_cast<std::uint8_t>(p.kind));
    bytes.push_back(static_cast<std::uint8_t>((p.x << 4) | p.z));
  }
  return codeOfBytes(std::move(bytes));
}

std::string codeOfBytes(std::vector<std::uint8_t> bytes) {
  const std::uint16_t crc = crc16(bytes, bytes.size());
  // High byte first, the order in which decodeWall puts the two back together.
  bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
  bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  return toBase64Url(bytes);
}

DecodedWall decodeWall(const std::string& code) {
  std::size_t a = code.find_first_not_of(" \t\r\n");
  std::size_t b = code.find_last_not_of(" \t\r\n");
  std::string text = a == std::string::npos ? std::string() : code.substr(a, b - a + 1);
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  if (text.empty()) return fail("the code is empty");
  std::vector<std::uint8_t> bytes;
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int v = sextet(text[i]);
    if (v < 0)
      return fail("the code has a character that cannot be in one at place " + std::to_string(i + 1) +
                  " (only letters, digits, '-' and '_')");
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
    }
  }
  // Leftover bits come from the last character only; a whole leftover character means one was lost.
  if (bits >= 6 || (acc & ((1u << bits) - 1)) != 0)
    return fail("the code is cut short or has a character too many");
  if (bytes.size() < kHeaderBytes + kCheckBytes) return fail("the code is too short to hold a wall");
  const std::size_t body = bytes.size() - kCheckBytes;
  const std::uint16_t want = static_cast<std::uint16_t>((bytes[body] << 8) | bytes[body + 1]);
  // Tested before any field is read, so a typing error is reported as such and not as an odd
  // version or size.
  if (crc16(bytes, body) != want)
    return fail("the code does not check out: a character was mistyped, lost or added");
  if (bytes[0] != kWallCodeVersion)
    return fail("the code is of version " + std::to_string(bytes[0]) +
                ", which this game does not know (it reads " + std::to_string(kWallCodeVersion) + ")");
  WallDraft d;
  d.width = (bytes[1] >> 4) + 1;
  d.height = (bytes[1] & 15) + 1;
  d.startX = bytes[2] >> 4;
  d.startZ = bytes[2] & 15;
  const std::size_t count = bytes[3];
  // Each fixture takes two bytes. This match also keeps the loop below within the body.
  if (body != kHeaderBytes + 2 * count)
    return fail("the code's length does not match the " + std::to_string(count) + " fixtures it names");
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t kind = bytes[kHeaderBytes + 2 * i], corner = bytes[kHeaderBytes + 2 * i + 1];
    d.pieces.push_back({kind, corner >> 4, corner & 15});
  }
  // A matching checksum says nothing about the wall itself, so overlaps, unknown kinds and the
  // rest are still checked here.
  if (std::string why = draftProblem(d); !why.empty()) return fail(why);
  return {std::move(d), {}};
}

}  // namespace puzzle
