#pragma once

class QIODevice;
class QWidget;

// A control's text in a stream as single-byte characters and one NUL (see
// config/store/ControlText.h). A multi-line control's lines are kept with CR LF.
// Returns false when nothing could be written: the text cannot be read back whole.
bool WriteControlText(const QWidget* control, QIODevice& stream);
// Returns false, leaving the control as it was, when no NUL ends the text within
// the 65535-byte buffer or before the stream ends.
bool ReadControlText(QWidget* control, QIODevice& stream);
