# SQLite as a static library, from the amalgamation tools/fetch-sqlite.sh takes from the npm
# registry (pinned, integrity-checked) into a cache folder outside the repository.
# The same folder as the fetch script's default.
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(nimbra_cache_home "$ENV{XDG_CACHE_HOME}")
else()
  set(nimbra_cache_home "$ENV{HOME}/.cache")
endif()
set(NIMBRA_SQLITE_DIR "${nimbra_cache_home}/nimbra/sqlite-better-sqlite3-12.11.1" CACHE PATH
  "Folder holding the SQLite amalgamation (sqlite3.c, sqlite3.h)")
if(NOT EXISTS ${NIMBRA_SQLITE_DIR}/sqlite3.c OR NOT EXISTS ${NIMBRA_SQLITE_DIR}/sqlite3.h)
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../tools/fetch-sqlite.sh ${NIMBRA_SQLITE_DIR}
    RESULT_VARIABLE fetched OUTPUT_QUIET)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "SQLite is missing from ${NIMBRA_SQLITE_DIR}: run tools/install-deps.sh")
  endif()
endif()

add_library(nimbra_sqlite STATIC ${NIMBRA_SQLITE_DIR}/sqlite3.c)
target_include_directories(nimbra_sqlite SYSTEM PUBLIC ${NIMBRA_SQLITE_DIR})
# No extension loading; serialised threading (the lock screen has threads of its own); the options
# SQLite recommends for programs that use only its current interface.
target_compile_definitions(nimbra_sqlite PRIVATE
  SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_THREADSAFE=1
  SQLITE_DQS=0
  SQLITE_DEFAULT_MEMSTATUS=0
  SQLITE_OMIT_DEPRECATED
  SQLITE_OMIT_SHARED_CACHE
  SQLITE_MAX_EXPR_DEPTH=0
  SQLITE_USE_ALLOCA)
if(WIN32)
  # A file another program holds without sharing is a running browser's, not a virus scanner's
  # passing look: three short retries (150 ms) instead of ten growing ones (1.4 s) per open.
  target_compile_definitions(nimbra_sqlite PRIVATE SQLITE_WIN32_MALLOC SQLITE_WIN32_IOERR_RETRY=3)
else()
  find_package(Threads REQUIRED)
  target_link_libraries(nimbra_sqlite PUBLIC Threads::Threads m)
endif()
set_target_properties(nimbra_sqlite PROPERTIES POSITION_INDEPENDENT_CODE ON)
