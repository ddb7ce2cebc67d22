#pragma once

namespace platform {

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends the
// process by default: mid-save, with nothing said. Ignored, the write fails
// with EFBIG instead and is handled like a full disk. Called once at start-up.
void ignoreFileSizeSignal();

} // namespace platform
