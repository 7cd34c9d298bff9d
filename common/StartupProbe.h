#pragma once
// The start-up benchmark's probe (benchmarks/bench_startup.cpp): with
// KASSIO_QUIT_WHEN_IDLE set, a program quits at the first idle moment after
// its window is shown and exposed, ending the process there (no closing, no
// settings saved), so a timed run measures the start to a window ready for
// input. Without it nothing happens.

class QWidget;

void QuitWhenIdleIfAsked(QWidget &window);
