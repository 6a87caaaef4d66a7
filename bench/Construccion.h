#pragma once
// Figures taken from unoptimized code say nothing about what users get: each
// benchmark program names the build type it measured (in the results'
// context, read by the table) and refuses to measure a debug build.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

inline bool construccionOptimizada() {
    const std::string tipo = QUIMORA_TIPO_CONSTRUCCION;
    benchmark::AddCustomContext("tipo_construccion", tipo.empty() ? "(none)" : tipo);
    if (tipo == "Release" || tipo == "RelWithDebInfo" || tipo == "MinSizeRel")
        return true;
    std::fprintf(stderr,
                 "This benchmark was built as '%s', without optimization; its figures would mislead.\n"
                 "Build with -DCMAKE_BUILD_TYPE=Release (scripts/bench.sh does).\n",
                 tipo.empty() ? "(none)" : tipo.c_str());
    return false;
}

// Runs the benchmarks the arguments name, in an optimized build only; the
// program's exit status.
inline int medirOptimizado(int &argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (!construccionOptimizada() || benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
