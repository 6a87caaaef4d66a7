# The sales report of 1,000 vendors: laid out as Letter pages and handed to
# the print service.
add_executable(bench_reporte_ventas ${CMAKE_CURRENT_LIST_DIR}/reporte_ventas_bench.cpp)
target_link_libraries(bench_reporte_ventas PRIVATE quimora_lib benchmark::benchmark)
quimora_warnings(bench_reporte_ventas)
