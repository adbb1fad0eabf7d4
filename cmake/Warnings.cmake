# Warnings on and clean; sanitizers for the test build.
add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(MV_WERROR)
  add_compile_options(-Werror)
  # g++ 12 under the sanitizers at -O1 reports uninitialised members inside
  # std::regex and std::variant that are not; shown, but not fatal there.
  if(MV_SANITIZE)
    add_compile_options(-Wno-error=maybe-uninitialized)
  endif()
endif()
# g++ 12 at -O2 and above reports overlapping copies inside std::string's
# operator+ on a literal (GCC bug 105329) and uninitialised members of
# value-initialised aggregates and variants that are not. The checked -O1
# build keeps both warnings; the optimised builds leave them out.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-restrict>
                      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-maybe-uninitialized>)
endif()

# GCC's UBSan set leaves out float-cast-overflow (a double too big for the
# integer it is cast to), which files from outside can carry; the test script
# and CI turn it on.
option(MV_SANITIZE_FLOAT_CAST "UBSan checks float-to-integer casts too" OFF)
if(MV_SANITIZE)
  set(mv_sanitizers address,undefined)
  set(mv_fatal undefined)
  if(MV_SANITIZE_FLOAT_CAST)
    string(APPEND mv_sanitizers ,float-cast-overflow)
    string(APPEND mv_fatal ,float-cast-overflow)
  endif()
  add_compile_options(-fsanitize=${mv_sanitizers} -fno-omit-frame-pointer
                      -fno-sanitize-recover=${mv_fatal})
  add_link_options(-fsanitize=${mv_sanitizers})
endif()

# mv_target_defaults(target): the settings every target of ours shares.
function(mv_target_defaults target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
