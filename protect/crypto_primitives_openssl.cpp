// The cryptographic primitives on OpenSSL's libcrypto (the native build).
#include <openssl/evp.h>
#include <openssl/core_names.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <climits>

#include "protect/crypto_primitives.h"

namespace nimbra {

bool CryptoRandomBytes(void* out, size_t count) {
  if (count > INT_MAX) return false;
  return RAND_bytes(static_cast<unsigned char*>(out), static_cast<int>(count)) == 1;
}

bool DeriveKeyPbkdf2Sha256(std::string_view password, const uint8_t* salt, size_t saltBytes,
                           uint32_t iterations, uint8_t* out, size_t outBytes) {
  if (password.size() > INT_MAX || saltBytes > INT_MAX || outBytes > INT_MAX ||
      iterations == 0 || iterations > INT_MAX) {
    return false;
  }
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                           static_cast<int>(saltBytes), static_cast<int>(iterations),
                           EVP_sha256(), static_cast<int>(outBytes), out) == 1;
}

struct HmacSha256::State {
  EVP_MAC* mac = nullptr;
  EVP_MAC_CTX* context = nullptr;
  ~State() {
    EVP_MAC_CTX_free(context);
    EVP_MAC_free(mac);
  }
};

HmacSha256::HmacSha256(const uint8_t* key, size_t keyBytes) : state_(new State) {
  state_->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  if (state_->mac != nullptr) state_->context = EVP_MAC_CTX_new(state_->mac);
  char digest[] = "SHA256";
  OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string("digest", digest, 0),
                             OSSL_PARAM_construct_end()};
  static const unsigned char kEmpty = 0;
  failed_ = state_->context == nullptr ||
            EVP_MAC_init(state_->context, keyBytes == 0 ? &kEmpty : key, keyBytes,
                         parameters) != 1;
}

HmacSha256::~HmacSha256() = default;

void HmacSha256::Update(const void* data, size_t count) {
  if (failed_ || count == 0) return;
  failed_ = EVP_MAC_update(state_->context, static_cast<const unsigned char*>(data), count) != 1;
}

bool HmacSha256::Finish(uint8_t tag[kSha256Bytes]) {
  if (failed_) return false;
  size_t length = 0;
  bool ok = EVP_MAC_final(state_->context, tag, &length, kSha256Bytes) == 1 &&
            length == kSha256Bytes;
  failed_ = true;  // spent, whatever the result
  return ok;
}

}  // namespace nimbra
