#pragma once
#include <functional>

// Makes the store's refusal of a file another program changed reach the user
// in the program's box, with the offer to open the file again. Once it is
// opened again, `reread` reads again from it everything the program keeps
// from the store, before the refused operation goes on.
void installStoreChangedBox(std::function<void()> reread = {});
