# Read by CTest after the discovered tests are defined (kestrune_tests_TESTS lists them).
# The sound loader's tests feed the mixer effects that once made it loop forever: a hang that
# comes back fails them within a minute instead of holding the run for ten.
foreach(test IN LISTS kestrune_tests_TESTS)
  if(test MATCHES "^SoundLoadingTest\\.")
    set_tests_properties(${test} PROPERTIES TIMEOUT 60)
  endif()
endforeach()
