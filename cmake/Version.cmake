# The program's version. The project's VERSION in CMakeLists.txt is the one number that
# the version resource, the manifest, the About text, the installer and the package
# names all take: "3.1" for 3.1.0, "3.1.2" for 3.1.2.
if(PROJECT_VERSION_PATCH)
  set(TESVO_VERSION_TEXT
      "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
else()
  set(TESVO_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()
# Four numbers, as Windows version resources and manifests write them.
set(TESVO_VERSION_QUAD
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")

# Files generated from the version; code and resource scripts include them from here.
set(TESVO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/src/base/Version.h.in
               ${TESVO_GENERATED_DIR}/base/Version.h @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/tesvo.manifest.in
               ${TESVO_GENERATED_DIR}/tesvo.manifest @ONLY)
