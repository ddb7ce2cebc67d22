#pragma once
#include "platform/SafeFile.h"

#include <QString>

namespace store {

// What a save tells when its refusal or failure could not be undone whole:
// where the files are (`aside`, as the write left them) and why, `unread`
// being why the file could not be read to check it (empty: it was read)
// and `changed` whether its check found another program's change.
QString savedAsideText(const QString& path, const platform::ReplaceAside& aside, const QString& unread, bool changed);

} // namespace store
