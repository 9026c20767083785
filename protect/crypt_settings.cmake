# Built-in cipher keys as build settings: the 16-byte key mask that every password key is XORed
# with, and the storage key that enciphers the lock password in the settings file. Builds with the
# same two values read each other's encrypted files and stored passwords; change them only for a
# private build whose files need not be shared.
set(NIMBRA_KEY_MASK "78961123C5941E50BF70A7CA4808E812" CACHE STRING
  "Key mask XORed into every cipher key (32 hexadecimal digits)")
set(NIMBRA_STORAGE_KEY_TEXT "42DEAD7128146A9875D979CFD3164CC3" CACHE STRING
  "Key text that enciphers the stored lock password (32 hexadecimal digits)")

foreach(setting NIMBRA_KEY_MASK NIMBRA_STORAGE_KEY_TEXT)
  if(NOT ${setting} MATCHES "^[0-9A-Fa-f]+$")
    message(FATAL_ERROR "${setting} must be 32 hexadecimal digits, not \"${${setting}}\"")
  endif()
  string(LENGTH "${${setting}}" length)
  if(NOT length EQUAL 32)
    message(FATAL_ERROR "${setting} must be 32 hexadecimal digits, not ${length}")
  endif()
endforeach()

target_compile_definitions(nimbra_core PRIVATE
  NIMBRA_KEY_MASK="${NIMBRA_KEY_MASK}"
  NIMBRA_STORAGE_KEY_TEXT="${NIMBRA_STORAGE_KEY_TEXT}")
