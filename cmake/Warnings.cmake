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

if(MV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# mv_target_defaults(target): the settings every target of ours shares.
function(mv_target_defaults target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
