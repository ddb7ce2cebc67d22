#pragma once
#include <QString>

#include <initializer_list>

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

// Each value in turn replaces the next "%s"; a "%s" inside a value stays.
inline QString fillPercentS(const QString& text, std::initializer_list<QString> values)
{
    QString out = text;
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = out.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        out.replace(at, 2, value);
        from = at + value.size();
    }
    return out;
}

} // namespace platform
