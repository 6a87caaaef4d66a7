#pragma once
// The system's font configuration is read once per process, and reading it
// costs more than anything else the login does before its first paint. The
// program starts that reading on a thread of its own while the application
// and its window are set up, and waits for it before the first text is laid
// out.

namespace fuentes {

// Starts reading the font configuration; call it first thing in main().
void adelantarConfiguracion();
// Waits until that reading has ended; nothing when it was never started.
void esperarConfiguracion();

}  // namespace fuentes
