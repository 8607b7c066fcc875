# qx_library(<name> DIR <folder> [DEPS targets...])
# Every .cpp under the folder (not recursing into folders that are libraries of their own) goes into one static
# library; the folder itself is the include root, so headers are included by name.
function(qx_library name)
    cmake_parse_arguments(QX "" "" "DEPS;PUBLIC_LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${QX_DEPS} ${QX_PUBLIC_LIBS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${QX_DEPS} ${QX_PUBLIC_LIBS})
    endif()
endfunction()

# qx_tests_dir(<path under tests/> DEPS targets... [LEEM_CATALOGO suites...] [LEEM_DEMO suites...])
# tests/<path>/*Test.cpp   -> unit_<path>  (label unit: needs nothing)
# tests/<path>/*DbTest.cpp -> db_<path>    (label db: needs the throwaway PostgreSQL that scripts/pg starts)
# tests/<path>/support/*.cpp is linked into both.
# The gtest suites listed after LEEM_CATALOGO / LEEM_DEMO only read a schema that the program shares
# (tests/support/EsquemaLido.h): a setup test builds it once before them and a cleanup test drops it after, as a ctest
# fixture, so `ctest -R` of one of them still builds it first.
function(qx_tests_dir path)
    cmake_parse_arguments(QX "" "" "DEPS;LEEM_CATALOGO;LEEM_DEMO" ${ARGN})
    set(dir ${CMAKE_SOURCE_DIR}/tests/${path})
    string(REPLACE "/" "_" folder ${path})
    file(GLOB all CONFIGURE_DEPENDS ${dir}/*Test.cpp)
    file(GLOB db CONFIGURE_DEPENDS ${dir}/*DbTest.cpp)
    set(unit ${all})
    if(db)
        list(REMOVE_ITEM unit ${db})
    endif()
    file(GLOB support CONFIGURE_DEPENDS ${dir}/support/*.cpp)
    foreach(kind unit db)
        if(${kind})
            set(target ${kind}_${folder})
            add_executable(${target} ${${kind}} ${support})
            target_include_directories(${target} PRIVATE ${dir})
            # Test data is found from here, not from __FILE__, which a compiler cache may make relative.
            target_compile_definitions(${target} PRIVATE QX_TESTS_DIR="${dir}")
            # qx_testdb: PgTeste.h's databases copied from the catalogue's template (a folder's support code, linked
            # into both programs, may hold a database fixture).
            target_link_libraries(${target} PRIVATE ${QX_DEPS} qx_testsupport qx_testdb GTest::gtest GTest::gmock
                                  GTest::gtest_main)
            set(leitores "")
            if(kind STREQUAL "db")
                foreach(tipo CATALOGO DEMO)
                    if(QX_LEEM_${tipo})
                        qx_esquema_lido(${target} ${tipo} "${QX_LEEM_${tipo}}")
                        list(APPEND leitores ${QX_LEEM_${tipo}})
                    endif()
                endforeach()
            endif()
            set(outros "")
            if(leitores)
                list(TRANSFORM leitores APPEND ".*")
                string(JOIN ":" filtro ${leitores})
                set(outros TEST_FILTER "-${filtro}")
            endif()
            gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES ${outros}
                                 PROPERTIES LABELS ${kind} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        endif()
    endforeach()
endfunction()

# The shared schema of one kind (CATALOGO or DEMO) for the given suites of a db test program.
function(qx_esquema_lido target tipo suites)
    string(TOLOWER ${tipo} nome)
    set(fixture ${target}_${nome})
    set(esquema l_${fixture})
    target_link_libraries(${target} PRIVATE qx_testdb)
    add_test(NAME ${fixture}.montar COMMAND qx_esquema_lido montar ${nome} ${esquema})
    add_test(NAME ${fixture}.remover COMMAND qx_esquema_lido remover ${nome} ${esquema})
    set_tests_properties(${fixture}.montar PROPERTIES FIXTURES_SETUP ${fixture} LABELS db)
    set_tests_properties(${fixture}.remover PROPERTIES FIXTURES_CLEANUP ${fixture} LABELS db)
    list(TRANSFORM suites APPEND ".*")
    string(JOIN ":" filtro ${suites})
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES TEST_FILTER "${filtro}"
                         PROPERTIES LABELS db FIXTURES_REQUIRED ${fixture} ENVIRONMENT QX_ESQUEMA_${tipo}=${esquema}
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
