#pragma once
#include <QColor>

// The colours of the live views' lights, as the legends name them.
namespace livecolour {
inline const QColor Green{0, 128, 0};
inline const QColor Lime{0, 255, 0};
inline const QColor Red{255, 0, 0};
inline const QColor Fuchsia{255, 0, 255};
inline const QColor Aqua{0, 255, 255};
inline const QColor Navy{0, 0, 128};
} // namespace livecolour
