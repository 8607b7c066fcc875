# Tests that ctest runs with no other test beside them (the browser tests' own are in tests/browser/CMakeLists.txt). The
# burst of logins runs 200 logins on threads of their own and holds every connection of the pool while they last: beside
# other tests it would slow them and be slowed for reasons that are not the portal's.
foreach(teste LoginSimultaneoDb.ABurstOfCorrectLoginsAllGetInAndAReaderGetsItsPages)
    set_tests_properties(${teste} PROPERTIES RUN_SERIAL TRUE)
endforeach()
