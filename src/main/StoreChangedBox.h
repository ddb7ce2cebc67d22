#pragma once
#include <functional>

// Makes the store's refusal of a file another program changed reach the user
// in the program's box, with the offer to open the file again. Once it is
// opened again, `reread` reads again from it everything the program keeps
// from the store, before the refused operation goes on.
void installStoreChangedBox(std::function<void()> reread = {});

// One operation that meets the store several times (the start-up, which
// reads and writes its entries one after the other): once the user has said
// No at the box, the operation's later refusals go on with what the program
// holds, without the same box again. Operations may nest; the outermost one
// ends the answer.
class StoreBoxOperation {
public:
    StoreBoxOperation();
    ~StoreBoxOperation();
    StoreBoxOperation(const StoreBoxOperation&) = delete;
    StoreBoxOperation& operator=(const StoreBoxOperation&) = delete;

    // Ends the operation before the scope does; the destructor then does nothing.
    void end();

private:
    bool open_ = true;
};
