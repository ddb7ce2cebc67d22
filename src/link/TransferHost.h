#pragma once
#include <cstdint>

namespace panellink {

// What the image transfer asks of the main window and the editor. The
// defaults do nothing so a test host implements only what it checks.
class TransferHost {
public:
    virtual ~TransferHost() = default;

    // The notebook, the record navigation and file panel, and btnDefault.
    virtual void setEditingEnabled(bool /*on*/) {}
    // The editor shows the current record of every page.
    virtual void showAllPages() {}
    // PageChangeFromRead := 1, then PageChange.
    virtual void pageChangeAfterRead() {}
    virtual void setConfigDataVersion(std::uint8_t /*dataVersion*/) {}
    virtual void setConfigPresent() {}
    virtual void enableCommsControlsByRights() {}
    virtual void setProgress(int /*percent*/) {}
    // The last block of a write went out: the notice follows.
    virtual void setNoticePending(bool /*on*/) {}
};

} // namespace panellink
