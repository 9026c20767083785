// The parts of the cryptographic primitives that need no library.
#include "protect/crypto_primitives.h"

namespace nimbra {

bool EqualInConstantTime(const uint8_t* a, const uint8_t* b, size_t count) {
  uint8_t difference = 0;
  for (size_t i = 0; i < count; ++i) difference |= static_cast<uint8_t>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace nimbra
