# Gives each program its version record and application manifest, both made from the project's
# version (project() in the top CMakeLists.txt), into the build tree.
set(NIMBRA_PUBLISHER "Nimbra" CACHE STRING "Publisher named in the version records and the installer")

function(nimbra_program_resources target description)
  set(NIMBRA_PROGRAM ${target})
  set(NIMBRA_PROGRAM_DESCRIPTION "${description}")
  set(NIMBRA_PROGRAM_ICON "${ARGN}")
  set(folder ${CMAKE_BINARY_DIR}/generated/packaging)
  set(NIMBRA_MANIFEST ${folder}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/app.manifest.in ${NIMBRA_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/program.rc.in ${folder}/${target}.rc @ONLY)
  set_source_files_properties(${folder}/${target}.rc PROPERTIES OBJECT_DEPENDS ${NIMBRA_MANIFEST})
  target_sources(${target} PRIVATE ${folder}/${target}.rc)
endfunction()

nimbra_program_resources(nimbra "Nimbra: clears the traces of your work on this computer")
if(TARGET nimbra-cli)
  # The console companion carries the program's mark too (nimbra.rc gives it to nimbra.exe).
  nimbra_program_resources(nimbra-cli "Nimbra console companion"
    "AAAPROGRAM ICON \"${PROJECT_SOURCE_DIR}/main/res/program.ico\"")
endif()
