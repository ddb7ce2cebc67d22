#pragma once

// Makes the store's refusal of a file another program changed reach the user
// in the program's box, with the offer to open the file again.
void installStoreChangedBox();
