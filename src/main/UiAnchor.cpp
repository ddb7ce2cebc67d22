// Keeps the widget library non-empty while its windows are being written.
namespace { [[maybe_unused]] int uiAnchor = 0; }
