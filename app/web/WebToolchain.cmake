# Settings every target of the web build shares (included by the top-level CMakeLists.txt).

# Routines hand over to each other by symmetric transfer, which clang lowers to WebAssembly tail
# calls (Chrome 112, Firefox 121, Safari 18.2 and Node 20 run them).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# Optimised builds: -O3 comes from the build type (and reaches the link); link-time optimisation
# and 128-bit SIMD took the self-playing town from 1.69 to 1.58 times the native time under
# Node.js, and non-trapping float-to-int and bulk memory a further 4-7% of the WebAssembly time.
# Every browser that runs tail calls has all four.
set(FT_WEB_FAST -flto -msimd128 -mnontrapping-fptoint -mbulk-memory)
add_compile_options("$<$<CONFIG:Release>:${FT_WEB_FAST}>")
add_link_options("$<$<CONFIG:Release>:${FT_WEB_FAST}>")

if(NOT EXISTS ${EMSCRIPTEN_SYSROOT}/include/c++/v1/coroutine)
  # An older libc++ (Debian's emcc 3.1.6): app/web/compat fills in the C++20 parts it lacks.
  include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/app/web/compat)
  # Its clang 14 warns on each coroutine that it found the types in std::experimental, as meant here.
  add_compile_options(-Wno-deprecated-experimental-coroutine)
endif()

# emcc runs its JavaScript optimiser with the acorn parser, which Debian's package leaves to npm
# (web/package.json).
set(FT_WEB_NODE_MODULES ${CMAKE_SOURCE_DIR}/web/node_modules)
if(NOT EXISTS ${FT_WEB_NODE_MODULES}/acorn)
  message(FATAL_ERROR "the web build needs web/node_modules: run 'npm ci' in web/ (scripts/serve-web.sh does)")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${FT_WEB_NODE_MODULES})
