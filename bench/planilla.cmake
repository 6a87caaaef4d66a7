# The payroll workbook of a 40-member, 21-draw week: filled and encoded.
add_executable(bench_planilla ${CMAKE_CURRENT_LIST_DIR}/planilla_bench.cpp)
target_link_libraries(bench_planilla PRIVATE quimora_lib benchmark::benchmark)
quimora_warnings(bench_planilla)
