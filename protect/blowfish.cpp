// The Blowfish engine: key schedule, rounds, the big-endian text cipher and the little-endian
// block runs of the encrypted file format.
#include "protect/blowfish.h"

#include <algorithm>
#include <cstring>

#include "protect/blowfish_tables.h"

#ifndef NIMBRA_KEY_MASK
#error "NIMBRA_KEY_MASK comes from protect/crypt_settings.cmake"
#endif

namespace nimbra {
namespace {

// Expects a valid hexadecimal digit in either case and checks nothing: whatever fails the first
// two tests is treated as an upper-case letter, so 'B' gives 66 - 65 + 10 = 11.
constexpr uint8_t HexValue(char c) {
  return static_cast<uint8_t>(c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : c - 'A' + 10);
}

// Reads exactly 32 characters, two per byte with the high digit first: "3f" gives 3 << 4 | 15 =
// 63. Being constexpr, it lets kKeyMask be built at compile time.
constexpr std::array<uint8_t, 16> ParseMask(const char* text) {
  std::array<uint8_t, 16> mask{};
  for (size_t i = 0; i < mask.size(); ++i) {
    mask[i] = static_cast<uint8_t>(HexValue(text[2 * i]) << 4 | HexValue(text[2 * i + 1]));
  }
  return mask;
}

// The 33 counts the literal's terminating NUL. Only the length is checked here, not that the
// characters are digits.
static_assert(sizeof(NIMBRA_KEY_MASK) == 33, "the key mask is 32 hexadecimal digits");
constexpr std::array<uint8_t, 16> kKeyMask = ParseMask(NIMBRA_KEY_MASK);

// Each byte is widened to uint32_t before its shift; as a plain int, a first byte of 0x80 or more
// would be shifted into the sign bit. Bytes 01 02 03 04 load as 0x01020304.
inline uint32_t LoadBigEndian(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

inline void StoreBigEndian(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// Compilers turn these into single moves on little-endian machines.
inline uint32_t LoadLittleEndian(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

inline void StoreLittleEndian(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Each byte of `x` picks a word from its own box, the top byte from s[0]: 0x01020304 reads
// s[0][1], s[1][2], s[2][3] and s[3][4]. The sums wrap modulo 2^32, and the order add, XOR, add
// must stay, since the operations don't commute with each other.
inline uint32_t F(const uint32_t (&s)[4][256], uint32_t x) {
  return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

// Sixteen rounds, the key words taken from `p` in the order `step` gives (forwards for
// encryption, backwards for decryption). The halves are never swapped: after an even number of
// rounds they are back in place, and undoing the published description's last swap puts `b` on
// the left.
template <int step>
inline void Rounds(const uint32_t (&s)[4][256], const uint32_t* p, uint32_t& left,
                   uint32_t& right) {
  uint32_t a = left;
  uint32_t b = right;
  for (int round = 0; round < 16; round += 2) {
    // With step -1 the caller passes a pointer to the last key word, so the index runs downwards
    // from there: rounds 0 and 1 use words 17 and 16.
    a ^= p[step * round];
    b ^= F(s, a);
    b ^= p[step * (round + 1)];
    a ^= F(s, b);
  }
  // Encryption ends with words 17 and 16, decryption with words 0 and 1. Decryption's first XOR
  // with word 17 therefore cancels this line and recovers `b`.
  left = b ^ p[step * 17];
  right = a ^ p[step * 16];
}

// The same rounds over four independent blocks side by side: one block's rounds form a chain of
// dependent table look-ups, and interleaving four chains lets the processor overlap them. The
// halves are named variables so that they stay in registers at any optimisation level.
template <int step>
inline void Rounds4(const uint32_t (&s)[4][256], const uint32_t* p, uint32_t* left,
                    uint32_t* right) {
  uint32_t a0 = left[0], a1 = left[1], a2 = left[2], a3 = left[3];
  uint32_t b0 = right[0], b1 = right[1], b2 = right[2], b3 = right[3];
  for (int round = 0; round < 16; round += 2) {
    const uint32_t even = p[step * round];
    a0 ^= even;
    a1 ^= even;
    a2 ^= even;
    a3 ^= even;
    b0 ^= F(s, a0);
    b1 ^= F(s, a1);
    b2 ^= F(s, a2);
    b3 ^= F(s, a3);
    const uint32_t odd = p[step * (round + 1)];
    b0 ^= odd;
    b1 ^= odd;
    b2 ^= odd;
    b3 ^= odd;
    a0 ^= F(s, b0);
    a1 ^= F(s, b1);
    a2 ^= F(s, b2);
    a3 ^= F(s, b3);
  }
  // These final steps must match Rounds exactly, because one buffer may have its leading blocks
  // done here and its last ones there.
  const uint32_t lastLeft = p[step * 17];
  const uint32_t lastRight = p[step * 16];
  left[0] = b0 ^ lastLeft;
  left[1] = b1 ^ lastLeft;
  left[2] = b2 ^ lastLeft;
  left[3] = b3 ^ lastLeft;
  right[0] = a0 ^ lastRight;
  right[1] = a1 ^ lastRight;
  right[2] = a2 ^ lastRight;
  right[3] = a3 ^ lastRight;
}

// Transforms 8 * N bytes in place; all N blocks are loaded before any is stored.
template <int N, int step>
inline void RunLittleEndian(const uint32_t (&s)[4][256], const uint32_t* p, uint8_t* data) {
  uint32_t left[N];
  uint32_t right[N];
  for (int k = 0; k < N; ++k) {
    left[k] = LoadLittleEndian(data + 8 * k);
    right[k] = LoadLittleEndian(data + 8 * k + 4);
  }
  if constexpr (N == 4) {
    Rounds4<step>(s, p, left, right);
  } else {
    static_assert(N == 1, "blocks go one or four at a time");
    Rounds<step>(s, p, left[0], right[0]);
  }
  for (int k = 0; k < N; ++k) {
    StoreLittleEndian(data + 8 * k, left[k]);
    StoreLittleEndian(data + 8 * k + 4, right[k]);
  }
}

// The `if constexpr` branches know only 4 and 1, so another value here stops the build at their
// static_assert.
constexpr int kInterleave = 4;

template <int step>
void RunBlocksLittleEndian(const uint32_t (&s)[4][256], const uint32_t* p, uint8_t* data,
                           size_t blockCount) {
  size_t block = 0;
  // Ten blocks run as groups at 0 and 4, then blocks 8 and 9 singly. No block depends on another,
  // so the grouping doesn't change the result.
  for (; block + kInterleave <= blockCount; block += kInterleave) {
    RunLittleEndian<kInterleave, step>(s, p, data + 8 * block);
  }
  for (; block < blockCount; ++block) RunLittleEndian<1, step>(s, p, data + 8 * block);
}

// The member pointer selects the direction, so padding and byte order are the same for both.
std::string RunText(std::string_view text, void (Blowfish::*cipher)(uint32_t&, uint32_t&) const,
                    const Blowfish& engine) {
  if (text.empty()) return {};
  std::string bytes(text);
  // Rounds up to whole blocks: 13 bytes become 16 with three zeros, while 16 stay 16. The original
  // length isn't recorded, so decrypted text still carries the padding.
  bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
  auto* data = reinterpret_cast<uint8_t*>(&bytes[0]);
  for (size_t offset = 0; offset < bytes.size(); offset += 8) {
    uint32_t left = LoadBigEndian(data + offset);
    uint32_t right = LoadBigEndian(data + offset + 4);
    (engine.*cipher)(left, right);
    StoreBigEndian(data + offset, left);
    StoreBigEndian(data + offset + 4, right);
  }
  return bytes;
}

// Enciphers N consecutive counter blocks and XORs them into `data`, the first `bytes` bytes only.
template <int N>
inline void XorCounterBlocks(const uint32_t (&s)[4][256], const uint32_t* p, uint64_t counter,
                             uint8_t* data, size_t bytes) {
  uint32_t left[N];
  uint32_t right[N];
  for (int k = 0; k < N; ++k) {
    // The addition is done on 64 bits before the split, so a carry reaches the left half: counter
    // 0xFFFFFFFF with k = 1 gives left 1 and right 0.
    const uint64_t value = counter + static_cast<uint64_t>(k);
    left[k] = static_cast<uint32_t>(value >> 32);
    right[k] = static_cast<uint32_t>(value);
  }
  if constexpr (N == 4) {
    Rounds4<1>(s, p, left, right);
  } else {
    static_assert(N == 1, "blocks go one or four at a time");
    Rounds<1>(s, p, left[0], right[0]);
  }
  uint8_t stream[8 * N];
  for (int k = 0; k < N; ++k) {
    StoreBigEndian(stream + 8 * k, left[k]);
    StoreBigEndian(stream + 8 * k + 4, right[k]);
  }
  // `bytes` may be less than 8 * N, and the rest of the stream is then dropped; it must never be
  // more.
  for (size_t i = 0; i < bytes; ++i) data[i] ^= stream[i];
}

}  // namespace

Blowfish::Blowfish() {
  std::memcpy(schedule_.p, blowfish_tables::kInitialP, sizeof schedule_.p);
  std::memcpy(schedule_.s, blowfish_tables::kInitialS, sizeof schedule_.s);
}

Blowfish::~Blowfish() {
  // The schedule is derived from a password: leave none of it behind in freed memory.
  volatile uint8_t* bytes = reinterpret_cast<volatile uint8_t*>(&schedule_);
  // Writes through a volatile pointer have to be carried out, whereas a plain memset of an object
  // about to end could be optimised away.
  for (size_t i = 0; i < sizeof schedule_; ++i) bytes[i] = 0;
}

const std::array<uint8_t, 16>& Blowfish::KeyMask() { return kKeyMask; }

// A key of refused length returns before anything is touched, so the earlier schedule stays in
// force.
bool Blowfish::SetKeyBytes(std::string_view keyBytes) {
  if (keyBytes.empty() || keyBytes.size() > kMaxKeyBytes) return false;
  // Starts again from the initial tables, otherwise a second key would be mixed into the first
  // one's schedule.
  std::memcpy(schedule_.p, blowfish_tables::kInitialP, sizeof schedule_.p);
  std::memcpy(schedule_.s, blowfish_tables::kInitialS, sizeof schedule_.s);

  size_t next = 0;
  for (uint32_t& word : schedule_.p) {
    uint32_t keyWord = 0;
    for (int i = 0; i < 4; ++i) {
      // The cast prevents sign extension: a byte of 0x80 or more in a signed char would overwrite
      // the bits gathered so far. The key repeats across words, so "abc" gives "abca", "bcab" and
      // so on.
      keyWord = keyWord << 8 | static_cast<uint8_t>(keyBytes[next]);
      next = (next + 1) % keyBytes.size();
    }
    word ^= keyWord;
  }

  // One chain runs through the whole schedule: each result is the next input, and each call
  // already uses the words replaced before it. The halves must not be reset between `p` and the
  // boxes, nor the order changed.
  uint32_t left = 0;
  uint32_t right = 0;
  for (size_t i = 0; i < 18; i += 2) {
    EncryptBlock(left, right);
    schedule_.p[i] = left;
    schedule_.p[i + 1] = right;
  }
  for (auto& box : schedule_.s) {
    for (size_t i = 0; i < 256; i += 2) {
      EncryptBlock(left, right);
      box[i] = left;
      box[i + 1] = right;
    }
  }
  return true;
}

bool Blowfish::SetCipherKey(std::string_view keyText) {
  // SetKeyBytes refuses an empty key, so a single byte is passed instead. The explicit length is
  // needed because a view made from the literal alone would end at its first NUL.
  if (keyText.empty()) return SetKeyBytes(std::string_view("\0", 1));
  if (keyText.size() > kMaxKeyBytes) return false;
  std::string key(keyText);
  for (size_t i = 0; i < key.size(); ++i) {
    // The mask repeats every 16 bytes, so key byte 16 meets mask byte 0 again.
    key[i] = static_cast<char>(static_cast<uint8_t>(key[i]) ^ kKeyMask[i % kKeyMask.size()]);
  }
  const bool set = SetKeyBytes(key);
  std::fill(key.begin(), key.end(), '\0');
  return set;
}

void Blowfish::EncryptBlock(uint32_t& left, uint32_t& right) const {
  Rounds<1>(schedule_.s, schedule_.p, left, right);
}

void Blowfish::DecryptBlock(uint32_t& left, uint32_t& right) const {
  // Points at the last of the 18 key words, as step -1 requires; p[-17] is then word 0.
  Rounds<-1>(schedule_.s, schedule_.p + 17, left, right);
}

std::string Blowfish::EncryptText(std::string_view text) const {
  return RunText(text, &Blowfish::EncryptBlock, *this);
}

std::string Blowfish::DecryptText(std::string_view text) const {
  return RunText(text, &Blowfish::DecryptBlock, *this);
}

// Works in place on 8 * blockCount bytes; a partial block at the end is the caller's to handle.
void Blowfish::EncryptBlocksLittleEndian(uint8_t* data, size_t blockCount) const {
  RunBlocksLittleEndian<1>(schedule_.s, schedule_.p, data, blockCount);
}

void Blowfish::DecryptBlocksLittleEndian(uint8_t* data, size_t blockCount) const {
  RunBlocksLittleEndian<-1>(schedule_.s, schedule_.p + 17, data, blockCount);
}

// The same call enciphers and deciphers, since XORing the same stream twice restores the data. To
// continue in a later call, split at a multiple of 8 bytes and advance the counter by the blocks
// already done.
void Blowfish::CounterModeXor(uint64_t counter, uint8_t* data, size_t byteCount) const {
  constexpr size_t kGroupBytes = 8 * kInterleave;
  size_t done = 0;
  for (; done + kGroupBytes <= byteCount; done += kGroupBytes, counter += kInterleave) {
    XorCounterBlocks<kInterleave>(schedule_.s, schedule_.p, counter, data + done, kGroupBytes);
  }
  // With 45 bytes and counter 10, the group loop takes 32 bytes with counters 10 to 13; here 14
  // covers 8 bytes and 15 the last 5.
  for (; done < byteCount; done += 8, ++counter) {
    XorCounterBlocks<1>(schedule_.s, schedule_.p, counter, data + done,
                        std::min<size_t>(8, byteCount - done));
  }
}

}  // namespace nimbra
