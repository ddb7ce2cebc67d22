#pragma once
#include <QString>

namespace platform {

// Message texts come from language files: a value goes in by plain
// substitution of the first "%s", never through a format routine, so a
// translated text or a value holding '%' cannot change what is printed.
inline QString fillPercentS(const QString& text, const QString& value)
{
    QString out = text;
    const qsizetype at = out.indexOf(QLatin1String("%s"));
    if (at >= 0)
        out.replace(at, 2, value);
    return out;
}

} // namespace platform
