# Shared settings for every target of the project.
set(HAULAGE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-unused-parameter)
if(HAULAGE_WERROR)
  list(APPEND HAULAGE_WARNINGS -Werror)
endif()

option(HAULAGE_PCH "Precompile the heavy library headers" ON)

# Extra options of the game's own code and of the test code, after the build type's.
set(HAULAGE_CODE_OPTIONS "")
set(HAULAGE_TEST_OPTIONS "")
if(HAULAGE_SANITIZE)
  # The sanitizers' instrumentation misleads GCC's flow analysis into "may be used
  # uninitialized" reports inside the standard library (std::regex, std::function);
  # the plain build keeps the warning.
  list(APPEND HAULAGE_WARNINGS -Wno-maybe-uninitialized)
  add_compile_options(-fsanitize=${HAULAGE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${HAULAGE_SANITIZE})
  # What the sanitizers are built for: checking, with line numbers in their reports. -O1
  # is their recommended level and line tables (-g1) are all a report needs; both halve
  # the compile time of -O2 -g. The tests' own code runs little and is built at -O0
  # (the game's code they call keeps -O1).
  set(HAULAGE_CODE_OPTIONS -O1 -g1)
  set(HAULAGE_TEST_OPTIONS -O0 -g1)
endif()

function(haulage_precompile target header)
  if(HAULAGE_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/${header})
  endif()
endfunction()

# One shared library per layer, linked with --no-undefined, so that code reaching
# into a layer above its own fails to link.
function(haulage_layer target dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _src)
    set(_anchor ${CMAKE_CURRENT_BINARY_DIR}/${target}_anchor.cpp)
    file(WRITE ${_anchor} "// ${target} has no sources yet.\n")
    set(_src ${_anchor})
  endif()
  add_library(${target} SHARED ${_src})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${HAULAGE_WARNINGS} ${HAULAGE_CODE_OPTIONS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  haulage_precompile(${target} Precompiled.h)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
endfunction()
