// The program's Blowfish engine: one key schedule, the block cipher and the text cipher that keeps
// short secrets in the settings file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nimbra {

// Texts handed to the engine are byte texts: one character per byte, in the system's 8-bit code
// page (System::ToAnsi). The engine never sees UTF-8.
class Blowfish {
 public:
  static constexpr size_t kMaxKeyBytes = 56;
  static constexpr size_t kBlockBytes = 8;

  // Starts with the initial tables; a key must be set before use.
  Blowfish();
  ~Blowfish();

  // Runs the key schedule for 1 to 56 key bytes; false (and no change) for any other length.
  bool SetKeyBytes(std::string_view keyBytes);
  // The key of a key text: byte i is the text's byte i XOR key-mask byte (i mod 16); an empty
  // text is the single byte 0. False (and no change) for texts longer than 56 bytes, so no caller
  // ever goes on under the key that was set before.
  bool SetCipherKey(std::string_view keyText);

  void EncryptBlock(uint32_t& left, uint32_t& right) const;
  void DecryptBlock(uint32_t& left, uint32_t& right) const;

  // ECB over the text, halves read big-endian, padded with NUL bytes to a multiple of 8 (the
  // padding stays in the result); an empty text gives an empty text.
  std::string EncryptText(std::string_view text) const;
  std::string DecryptText(std::string_view text) const;

  // ECB in place over whole blocks whose halves are little-endian words (the encrypted file
  // format). Blocks are independent, so several are enciphered side by side.
  void EncryptBlocksLittleEndian(uint8_t* data, size_t blockCount) const;
  void DecryptBlocksLittleEndian(uint8_t* data, size_t blockCount) const;

  // Counter mode in the published convention: XORs into `data` the key stream made of the
  // cipher of the 64-bit counter blocks `counter`, `counter` + 1, ... (modulo 2^64), each block
  // read and written big-endian. A last partial block takes the first bytes of its key stream.
  // The same call enciphers and deciphers; pieces of one stream may go side by side.
  void CounterModeXor(uint64_t counter, uint8_t* data, size_t byteCount) const;

  // The build's 16-byte key mask.
  static const std::array<uint8_t, 16>& KeyMask();

 private:
  struct Schedule {
    uint32_t p[18];
    uint32_t s[4][256];
  };
  Schedule schedule_;
};

}  // namespace nimbra
