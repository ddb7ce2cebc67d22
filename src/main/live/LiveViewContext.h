#pragma once
#include <QString>

#include <functional>

namespace panellink {
class LinkSession;
struct LinkState;
} // namespace panellink

// What the live views take from the rest of the program: the link whose
// records they show and whose queue their commands use, and the event-text
// rows of their log lines. The main window fills it in; tests their own.
struct LiveViewContext {
    panellink::LinkSession* link = nullptr;
    // Row of the fourth template list (area lines) and of the second (output lines).
    std::function<QString(int row)> monitorLogTemplate;
    std::function<QString(int row)> outputLogTemplate;
};

LiveViewContext& liveViewContext();
const panellink::LinkState& liveState();
bool liveRight(int right);
QString liveMessage(int n);
