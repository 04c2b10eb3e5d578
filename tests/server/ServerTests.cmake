# The server suite runs on SQLite and on PostgreSQL. CTest starts a throwaway PostgreSQL cluster
# (initdb and pg_ctl in a folder of its own, on a loopback port) before the first case that
# needs it and stops it after the last; the cases find it through VEVOZER_TEST_POSTGRES_DIR.
set(server_pg_dir ${PROJECT_BINARY_DIR}/server-postgres)
set(VEVOZER_TEST_PROPERTIES_server FIXTURES_REQUIRED server_postgres
    ENVIRONMENT "VEVOZER_TEST_POSTGRES_DIR=${server_pg_dir}")
add_test(NAME server.Postgres.StartCluster COMMAND ${PROJECT_SOURCE_DIR}/tests/server/postgres_cluster.sh start ${server_pg_dir})
add_test(NAME server.Postgres.StopCluster COMMAND ${PROJECT_SOURCE_DIR}/tests/server/postgres_cluster.sh stop ${server_pg_dir})
set_tests_properties(server.Postgres.StartCluster PROPERTIES FIXTURES_SETUP server_postgres TIMEOUT 120)
set_tests_properties(server.Postgres.StopCluster PROPERTIES FIXTURES_CLEANUP server_postgres TIMEOUT 120)

macro(vevozer_server_tests_after)
  if(TARGET server_tests)
    # The kill test runs the real server process.
    add_dependencies(server_tests vevozer-server)
    target_compile_definitions(server_tests PRIVATE VEVOZER_SERVER_EXE="$<TARGET_FILE:vevozer-server>"
                               VEVOZER_PG_SCRIPT="${PROJECT_SOURCE_DIR}/tests/server/postgres_cluster.sh")
  endif()
endmacro()
