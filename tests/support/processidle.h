#pragma once

// Waiting for another process to finish what it is doing: its start is
// over when it has used no CPU for a while (the program shows its menu
// before it opens its data).
namespace zop::test {

// Waits until the process has used no CPU for `quietMs` (read from
// /proc/PID/stat, in clock ticks), at most `boundMs`. False when the
// bound passed first or the process is gone.
bool waitUntilIdle(long long pid, int quietMs = 50, int boundMs = 2000);

} // namespace zop::test
