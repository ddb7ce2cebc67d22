// The installer library's bounded pieces: caller buffers, the installation
// log reader, path joining and the answers of the boxes shown with xmessage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <vector>

#include "BoundedText.h"
#include "DeploymentLog.h"
#include "FileOps.h"
#include "LinuxBackend.h"
#include "RegistryFile.h"
#include "support/TempDir.h"

using namespace deploy;

// The buffer already holds "a", so "bc" lands after it; of "defghij" only "defg" fits before the
// terminator at index 7, and a cut-short append returns false.
TEST(BoundedTextTest, AppendsAfterTheTextAlreadyThereAndNeverPastTheBuffer) {
  std::vector<char> buffer(8, '\0');
  buffer[0] = 'a';
  BoundedText text(buffer.data(), 8);
  EXPECT_TRUE(text.append("bc"));
  EXPECT_FALSE(text.append("defghij"));  // 7 characters fit in all, then the terminator
  EXPECT_EQ(std::string(buffer.data()), "abcdefg");
  EXPECT_EQ(buffer[7], '\0');
}

// A buffer with no terminator is cut to size - 1 characters ("xxx") and terminated; with size 0
// nothing at all is written.
TEST(BoundedTextTest, TerminatesABufferThatHasNoTerminatorAndIgnoresAZeroSize) {
  std::vector<char> full(4, 'x');
  BoundedText text(full.data(), 4);
  EXPECT_FALSE(text.append("y"));
  EXPECT_EQ(std::string(full.data()), "xxx");
  char untouched = 'z';
  BoundedText none(&untouched, 0);
  EXPECT_FALSE(none.append("y"));
  EXPECT_EQ(untouched, 'z');
}

TEST(DeploymentLogTest, ReadsProductAndFolderCutAtEitherLineEnd) {
  std::ostringstream log;
  for (int i = 1; i <= 11; ++i) log << "line " << i << "\n";
  log << "QMX64\r\n"                 // line 12
      << "%APPFOLDER%\n"
      << "skipped\n"
      << "/opt/qmx64\r\n"
      << "never read\n";
  std::istringstream in(log.str());
  const auto info = readDeploymentLog(in);
  EXPECT_EQ(info.productName, "QMX64");
  EXPECT_EQ(info.appFolder, "/opt/qmx64");
}

TEST(DeploymentLogTest, MarkerBeforeLineTwelveStopsReadingAndAnOverlongFolderIsRefused) {
  std::istringstream early("1\n2\n3\n4\nx %APPFOLDER% y\n6\n/opt/a\n8\n9\n10\n11\nProduct\n");
  auto info = readDeploymentLog(early);
  EXPECT_EQ(info.productName, "");
  EXPECT_EQ(info.appFolder, "/opt/a");

  std::istringstream overlong("%APPFOLDER%\nskip\n/" + std::string(255, 'd') + "\n");
  info = readDeploymentLog(overlong);
  EXPECT_EQ(info.appFolder, "");
}

// No separator is added when the directory already ends in '/' or '\\'.
TEST(FileOpsTest, JoinsWithOneSeparatorAfterARoot) {
  EXPECT_EQ(joinPath("/", "QMX64.CF"), "/QMX64.CF");
  EXPECT_EQ(joinPath("/src", "QMX64.CF"), "/src/QMX64.CF");
  EXPECT_EQ(joinPath("C:\\", "QMX64.CF"), "C:\\QMX64.CF");
}

// sizeof raw - 1 keeps the text after the embedded NUL in the input; the value must still end at
// that NUL, and key and value names must match in any letter case.
TEST(RegistryFileTest, KeysAndNamesIgnoreCaseAndValuesEndAtANul) {
  const char raw[] = "[Software\\Borland\\Delphi\\3.0]\r\nROOTDIR = /opt/d3\0tail \r\n";
  const auto reg = RegistryFile::parse(std::string(raw, sizeof raw - 1));
  EXPECT_TRUE(reg.hasKey("software\\borland\\delphi\\3.0"));
  EXPECT_EQ(reg.readString("Software\\Borland\\Delphi\\3.0", "RootDir").value_or("?"), "/opt/d3");
  EXPECT_FALSE(reg.readString("Software\\Borland\\Delphi\\3.0", "Other").has_value());
  EXPECT_FALSE(reg.hasKey("Software\\Borland\\Delphi\\4.0"));
}

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
 public:
  // Keeps the earlier value only when the variable was set, so the destructor knows whether to
  // restore it or remove it; name_ keeps the caller's pointer, so the name must outlive this
  // object.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// An xmessage in place of the real one: presses the button $FAKE_PRESS names,
// or exits with 1 as xmessage does when its window is closed.
TEST(LinuxBackendTest, ABoxClosedWithoutAButtonGetsTheAnswerThatChangesNothing) {
  // The fake reads the -buttons argument as a comma list of label:code pairs and exits with the
  // code of the label named by FAKE_PRESS; a press that names no label exits 1.
  TempDir dir;
  const std::string fake = dir.file("xmessage").toStdString();
  std::ofstream(fake) << "#!/bin/sh\n"
                         "while [ $# -gt 0 ]; do [ \"$1\" = -buttons ] && spec=$2; shift; done\n"
                         "for b in $(echo \"$spec\" | tr , ' '); do\n"
                         "  [ \"${b%%:*}\" = \"$FAKE_PRESS\" ] && exit \"${b#*:}\"\n"
                         "done\n"
                         "exit 1\n";
  ASSERT_EQ(chmod(fake.c_str(), 0755), 0);
  // Putting the temporary folder first on PATH makes the backend find the fake before any real
  // xmessage; DISPLAY is set so an X display appears to be there.
  ScopedEnv path("PATH", dir.path().toStdString() + ":" + std::getenv("PATH"));
  ScopedEnv display("DISPLAY", ":99");

  struct Case {
    BoxButtons buttons;
    const char* press;
    int answer;
  };
  // "close" names no button, so the fake exits 1; the expected answers are Cancel for OkCancel and
  // No for YesNo.
  const Case cases[] = {
      {BoxButtons::OkCancel, "OK", IdOk},  {BoxButtons::OkCancel, "Cancel", IdCancel},
      {BoxButtons::OkCancel, "close", IdCancel}, {BoxButtons::YesNo, "Yes", IdYes},
      {BoxButtons::YesNo, "No", IdNo},     {BoxButtons::YesNo, "close", IdNo},
  };
  LinuxBackend backend;
  for (const Case& c : cases) {
    // A new ScopedEnv each pass, so FAKE_PRESS is put back at the end of every case.
    ScopedEnv press("FAKE_PRESS", c.press);
    EXPECT_EQ(backend.messageBox("Question", "Setup", c.buttons, BoxIcon::Error), c.answer) << c.press;
  }
}
