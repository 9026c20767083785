// Cryptographic primitives from the platform's maintained library: random bytes, SHA-256 HMAC
// and PBKDF2-HMAC-SHA256. Windows' CNG (bcrypt.dll) serves the Windows build and OpenSSL's
// libcrypto the native one; both give the same bytes for the same inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace nimbra {

constexpr size_t kSha256Bytes = 32;

// Fills `out` with bytes from the system's cryptographic random generator; false on failure.
bool CryptoRandomBytes(void* out, size_t count);

// PBKDF2 with HMAC-SHA256 over the password's bytes; false when the library refuses.
bool DeriveKeyPbkdf2Sha256(std::string_view password, const uint8_t* salt, size_t saltBytes,
                           uint32_t iterations, uint8_t* out, size_t outBytes);

// A streaming HMAC-SHA256. A failure anywhere makes Finish return false.
class HmacSha256 {
 public:
  HmacSha256(const uint8_t* key, size_t keyBytes);
  ~HmacSha256();
  HmacSha256(const HmacSha256&) = delete;
  HmacSha256& operator=(const HmacSha256&) = delete;

  void Update(const void* data, size_t count);
  // The 32-byte tag of everything given to Update; the object is spent afterwards.
  bool Finish(uint8_t tag[kSha256Bytes]);

 private:
  struct State;
  std::unique_ptr<State> state_;
  bool failed_ = false;
};

// Compares two byte runs in a time that does not depend on where they differ.
bool EqualInConstantTime(const uint8_t* a, const uint8_t* b, size_t count);

}  // namespace nimbra
