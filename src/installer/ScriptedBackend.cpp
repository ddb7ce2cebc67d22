/*
 * Builds a scripted backend from the file named in $BEXLIN_SCRIPT, answers each message box with
 * the next queued answer, and appends one transcript line per box. The set of window classes
 * answers topLevelWindowOfClassExists, and it shrinks when an answer names a class to close, so a
 * script can end a window that a later check then misses. When the queue runs dry, boxes get
 * safeAnswer and the transcript says so.
 */
#include "ScriptedBackend.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace deploy {
namespace {

// Matching is case-sensitive: "ok" yields 0, and since every real code is nonzero, 0 tells
// fromEnvironment to skip the line.
int answerCode(const std::string& word) {
  if (word == "OK") return IdOk;
  if (word == "Cancel") return IdCancel;
  if (word == "Yes") return IdYes;
  if (word == "No") return IdNo;
  return 0;
}

const char* answerWord(int code) {
  switch (code) {
    case IdOk: return "OK";
    case IdCancel: return "Cancel";
    case IdYes: return "Yes";
    case IdNo: return "No";
  }
  return "?";
}

// Control characters are written visibly, so a transcript line is one line.
std::string visible(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

}  // namespace

std::unique_ptr<SystemBackend> ScriptedBackend::fromEnvironment() {
  const char* script = std::getenv("BEXLIN_SCRIPT");
  // An unset or empty variable gives nullptr, and backend() then falls back to the Linux backend.
  if (!script || !*script) return nullptr;
  auto b = std::make_unique<ScriptedBackend>();
  if (const char* t = std::getenv("BEXLIN_TRANSCRIPT")) b->transcriptPath_ = t;
  // An unreadable script still yields a backend, with no windows and no answers, so every box gets
  // the safe answer.
  std::ifstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string verb, arg, closeWord, closes;
    words >> verb >> arg;
    if (verb == "window" && !arg.empty()) {
      b->windows_.insert(arg);
    } else if (verb == "answer" && answerCode(arg)) {
      // Only an exact third word "close" keeps the class; "answer Yes close Setup" queues code 6
      // and closes "Setup", while "answer Yes shut Setup" closes nothing.
      words >> closeWord >> closes;
      b->answers_.push_back({answerCode(arg), closeWord == "close" ? closes : std::string()});
    }
  }
  return b;
}

bool ScriptedBackend::topLevelWindowOfClassExists(const std::string& windowClass) {
  return windows_.count(windowClass) != 0;
}

int ScriptedBackend::messageBox(const std::string& text, const std::string& caption, BoxButtons buttons, BoxIcon) {
  // The default applies only when the queue is empty; a YesNo box then gets No and the note is
  // added.
  int code = safeAnswer(buttons);
  std::string note;
  if (answers_.empty()) {
    note = " (no scripted answer)";
  } else {
    code = answers_.front().code;
    // Erasing a class that was never listed, or is already closed, leaves the set unchanged.
    if (!answers_.front().closes.empty()) windows_.erase(answers_.front().closes);
    answers_.pop_front();
  }
  // Text "a\nb" in a YesNo box with caption "Setup" answered Yes gives "box [Setup] YesNo error:
  // a\nb -> Yes", with the newline written as a backslash and "n".
  record("box [" + caption + "] " + (buttons == BoxButtons::YesNo ? "YesNo" : "OkCancel") + " error: " +
         visible(text) + " -> " + answerWord(code) + note);
  return code;
}

void ScriptedBackend::record(const std::string& line) {
  if (transcriptPath_.empty()) return;
  // The file is reopened for append on each line, so every line reaches it before record returns.
  std::ofstream out(transcriptPath_, std::ios::app);
  out << line << '\n';
}

}  // namespace deploy
