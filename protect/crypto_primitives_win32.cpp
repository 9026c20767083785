// The cryptographic primitives on Windows' CNG (bcrypt.dll), loaded at their first use.
#include "app/windows_support_win32.h"

#include <bcrypt.h>

#include <climits>
#include <string>
#include <vector>

#include "protect/crypto_primitives.h"

namespace nimbra {
namespace {

bool Succeeded(NTSTATUS status) { return status >= 0; }

// The library's functions. It is not imported: loading it brings the system's whole TLS stack
// into the process, which a start that encrypts nothing has no need of.
struct Cng {
  decltype(&BCryptOpenAlgorithmProvider) OpenAlgorithmProvider = nullptr;
  decltype(&BCryptGenRandom) GenRandom = nullptr;
  decltype(&BCryptDeriveKeyPBKDF2) DeriveKeyPBKDF2 = nullptr;
  decltype(&BCryptCreateHash) CreateHash = nullptr;
  decltype(&BCryptHashData) HashData = nullptr;
  decltype(&BCryptFinishHash) FinishHash = nullptr;
  decltype(&BCryptDestroyHash) DestroyHash = nullptr;
  bool loaded = false;
};

template <typename Function>
bool Resolve(HMODULE module, const char* name, Function* function) {
  // Through the generic function type, which converts to any other without a warning.
  *function = reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
  return *function != nullptr;
}

const Cng& Library() {
  static const Cng cng = [] {
    Cng c;
    // From the system folder by its full path: a bcrypt.dll put beside the program (in a
    // downloads folder, say) is never the one loaded.
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return c;
    HMODULE module = ::LoadLibraryW((std::wstring(folder, length) + L"\\bcrypt.dll").c_str());
    if (module == nullptr) return c;
    c.loaded = Resolve(module, "BCryptOpenAlgorithmProvider", &c.OpenAlgorithmProvider) &&
               Resolve(module, "BCryptGenRandom", &c.GenRandom) &&
               Resolve(module, "BCryptDeriveKeyPBKDF2", &c.DeriveKeyPBKDF2) &&
               Resolve(module, "BCryptCreateHash", &c.CreateHash) &&
               Resolve(module, "BCryptHashData", &c.HashData) &&
               Resolve(module, "BCryptFinishHash", &c.FinishHash) &&
               Resolve(module, "BCryptDestroyHash", &c.DestroyHash);
    return c;
  }();
  return cng;
}

// One algorithm provider for the process, opened at first use.
BCRYPT_ALG_HANDLE Provider(bool hmac) {
  static BCRYPT_ALG_HANDLE plain = nullptr;
  static BCRYPT_ALG_HANDLE keyed = nullptr;
  static const bool opened = [] {
    const Cng& cng = Library();
    if (!cng.loaded) return false;
    bool a = Succeeded(cng.OpenAlgorithmProvider(&plain, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
    bool b = Succeeded(cng.OpenAlgorithmProvider(&keyed, BCRYPT_SHA256_ALGORITHM, nullptr,
                                                 BCRYPT_ALG_HANDLE_HMAC_FLAG));
    return a && b;
  }();
  (void)opened;
  return hmac ? keyed : plain;
}

}  // namespace

bool CryptoRandomBytes(void* out, size_t count) {
  const Cng& cng = Library();
  if (count > ULONG_MAX || !cng.loaded) return false;
  return Succeeded(cng.GenRandom(nullptr, static_cast<PUCHAR>(out), static_cast<ULONG>(count),
                                 BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

bool DeriveKeyPbkdf2Sha256(std::string_view password, const uint8_t* salt, size_t saltBytes,
                           uint32_t iterations, uint8_t* out, size_t outBytes) {
  BCRYPT_ALG_HANDLE provider = Provider(true);
  if (provider == nullptr || password.size() > ULONG_MAX || saltBytes > ULONG_MAX ||
      outBytes > ULONG_MAX || iterations == 0) {
    return false;
  }
  // CNG wants writable buffers; an empty password still needs a valid pointer.
  std::vector<UCHAR> secret(password.begin(), password.end());
  std::vector<UCHAR> saltCopy(salt, salt + saltBytes);
  UCHAR empty = 0;
  return Succeeded(Library().DeriveKeyPBKDF2(
      provider, secret.empty() ? &empty : secret.data(), static_cast<ULONG>(secret.size()),
      saltCopy.empty() ? &empty : saltCopy.data(), static_cast<ULONG>(saltCopy.size()),
      iterations, out, static_cast<ULONG>(outBytes), 0));
}

struct HmacSha256::State {
  BCRYPT_HASH_HANDLE hash = nullptr;
  ~State() {
    if (hash != nullptr) Library().DestroyHash(hash);
  }
};

HmacSha256::HmacSha256(const uint8_t* key, size_t keyBytes) : state_(new State) {
  BCRYPT_ALG_HANDLE provider = Provider(true);
  std::vector<UCHAR> secret(key, key + keyBytes);
  UCHAR empty = 0;
  failed_ = provider == nullptr || keyBytes > ULONG_MAX ||
            !Succeeded(Library().CreateHash(provider, &state_->hash, nullptr, 0,
                                            secret.empty() ? &empty : secret.data(),
                                            static_cast<ULONG>(secret.size()), 0));
}

HmacSha256::~HmacSha256() = default;

void HmacSha256::Update(const void* data, size_t count) {
  auto* bytes = static_cast<PUCHAR>(const_cast<void*>(data));
  while (!failed_ && count > 0) {
    ULONG piece = count > 0x40000000 ? 0x40000000 : static_cast<ULONG>(count);
    failed_ = !Succeeded(Library().HashData(state_->hash, bytes, piece, 0));
    bytes += piece;
    count -= piece;
  }
}

bool HmacSha256::Finish(uint8_t tag[kSha256Bytes]) {
  if (failed_) return false;
  failed_ = true;  // spent, whatever the result
  return Succeeded(Library().FinishHash(state_->hash, tag, kSha256Bytes, 0));
}

}  // namespace nimbra
