// The main of the benchmarks that paint: an application on the offscreen platform unless another
// is asked for, so that they run without a display, and the time zone read as the programs read it.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <platform/program_start.h>

int main(int argc, char** argv) {
    readTimeZoneOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
