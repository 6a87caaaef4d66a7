# The records history of 60 records with 3 MB closing photographs, served by
# the stand-in server in this process.
add_executable(bench_historial_fotos ${CMAKE_CURRENT_LIST_DIR}/historial_fotos_bench.cpp)
target_link_libraries(bench_historial_fotos PRIVATE quimora_lib servidor_prueba benchmark::benchmark)
quimora_warnings(bench_historial_fotos)
