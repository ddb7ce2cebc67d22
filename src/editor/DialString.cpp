/*
 * Validates dial strings over their first 16 characters only, accepting ASCII digits and five
 * symbols, and supplies the matching message.
 */
#include "editor/DialString.h"

namespace editor {

bool dialStringValid(const QString& text)
{
    for (QChar c : text.left(16))
        if (!(c.isDigit() && c.unicode() < 128) && !QStringLiteral("*#=-W").contains(c))
            return false;
    return true;
}

QString dialStringErrorText() { return QStringLiteral("'0-9' '*' '#' '-' '=' or 'W' Only!"); }

} // namespace editor
