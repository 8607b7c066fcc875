# Tests that ctest runs with no other test beside them (the browser tests' own are in tests/browser/CMakeLists.txt). The burst of logins holds the pool's connections for as long
# as its logins take, and the pool gives a waiting login a few seconds: beside other tests' work on a small machine the
# logins slow down for reasons that are not the portal's.
foreach(teste LoginSimultaneoDb.ABurstOfCorrectLoginsAllGetInAndAReaderGetsItsPages)
    set_tests_properties(${teste} PROPERTIES RUN_SERIAL TRUE)
endforeach()
