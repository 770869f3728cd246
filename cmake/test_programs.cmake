# Test programs are built for a quick build rather than for speed: their own files are compiled
# without optimisation (the libraries they test keep the build's flags, so the code under test is
# the code that ships), and the headers most of their files include are precompiled once per
# program. Together this halves the time the test programs take to build.
#
#   qelvaro_test_program(<target> [PRECOMPILE <header>...])
option(QELVARO_PRECOMPILE_TEST_HEADERS "Precompile the test programs' common headers" ON)

function(qelvaro_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PRECOMPILE")
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # After the build type's own -O2, so it wins; a Debug build has -O0 already.
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
  endif()
  if(arg_PRECOMPILE AND QELVARO_PRECOMPILE_TEST_HEADERS)
    target_precompile_headers(${target} PRIVATE ${arg_PRECOMPILE})
  endif()
endfunction()
