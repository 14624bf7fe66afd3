# zip_fixtures.cmake: the archives the extraction tests read, made in the build tree by the zip tool.
darovad_test_fixtures(zip_fixtures zip-fixtures ${CMAKE_SOURCE_DIR}/tests/fixtures/zip/make_archives.sh
                      DAROVAD_ZIP_FIXTURES)
