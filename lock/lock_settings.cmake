# The cost of the lock password's stored hash as a build setting: PBKDF2-HMAC-SHA256 rounds of a
# new stored form. A stored form names its own rounds, so a build with more still checks it.
set(NIMBRA_LOCK_HASH_ITERATIONS 600000 CACHE STRING
  "PBKDF2-HMAC-SHA256 rounds of a newly stored lock password (at least 600000)")

if(NOT NIMBRA_LOCK_HASH_ITERATIONS MATCHES "^[0-9]+$" OR NIMBRA_LOCK_HASH_ITERATIONS LESS 600000)
  message(FATAL_ERROR
    "NIMBRA_LOCK_HASH_ITERATIONS must be a number of at least 600000, not \"${NIMBRA_LOCK_HASH_ITERATIONS}\"")
endif()

target_compile_definitions(nimbra_core PRIVATE
  NIMBRA_LOCK_HASH_ITERATIONS=${NIMBRA_LOCK_HASH_ITERATIONS}u)
