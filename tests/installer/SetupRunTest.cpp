// Whole setup runs: the harness plays the installer engine against the real
// support library, one process a run, with scripted answers to its boxes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "support/TempDir.h"

namespace {

// What a single harness run left behind.
struct RunResult {
  QStringList out;         // the harness's lines
  QStringList transcript;  // the boxes shown, with their answers
};

class SetupRunTest : public ::testing::Test {
 protected:
  // Creates the package and application folders afresh for every test in its own temporary folder.
  SetupRunTest() {
    QDir().mkpath(source());
    QDir().mkpath(app());
  }

  QString source() const { return tmp.file("package"); }
  QString app() const { return tmp.file("app"); }
  // ASSERT_TRUE inside this helper ends only the helper, not the test; the test goes on and fails
  // on its later checks.
  void put(const QString& path, const QByteArray& bytes = "x") const {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // "<missing>" in place of the contents makes a failed comparison show that the file was never
  // there.
  QByteArray contents(const QString& path) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // An installation log as the engine writes it: the product on line 12 and
  // the folder two lines after the marker.
  QString installationLog(const QString& product, const QString& folder) const {
    QByteArray text;
    for (int i = 1; i <= 11; ++i) text += "Engine line " + QByteArray::number(i) + "\r\n";
    text += product.toUtf8() + "\r\n" + "Files: %APPFOLDER%\r\n" + "Application folder:\r\n" + folder.toUtf8() + "\r\n";
    put(tmp.file("install.log"), text);
    return tmp.file("install.log");
  }

  // Removing the old transcript first means a run that shows no box reads back an empty transcript
  // rather than the previous run's; the library path goes in as the harness's first argument.
  RunResult run(QStringList args, const QStringList& script = {}, const QString& library = LIBRARY_PATH) {
    put(tmp.file("script"), script.join('\n').toUtf8());
    QFile::remove(tmp.file("transcript"));
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("BEXLIN_SCRIPT", tmp.file("script"));
    env.insert("BEXLIN_TRANSCRIPT", tmp.file("transcript"));
    env.insert("BEXLIN_MACHINE_REGISTRY", tmp.file("registry.ini"));
    p.setProcessEnvironment(env);
    args.prepend(library);
    p.start(HARNESS_PATH, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    // A nonzero exit prints the harness's standard error with the failure.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    RunResult r;
    // SkipEmptyParts drops the empty piece after the last newline.
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QFile t(tmp.file("transcript"));
    if (t.open(QIODevice::ReadOnly)) r.transcript = QString::fromUtf8(t.readAll()).split('\n', Qt::SkipEmptyParts);
    return r;
  }

  // The setup log's lines without their date and time, which must be there.
  QStringList setupLog(const QString& name) const {
    QStringList lines;
    // The stamp is eight digits, a space, hh:mm and a space: 15 characters, which mid(15) removes.
    static const QRegularExpression stamp("^\\d{8} \\d{2}:\\d{2} ");
    for (const QString& line : QString::fromUtf8(contents(app() + "/" + name)).split('\n', Qt::SkipEmptyParts)) {
      EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
      lines << line.mid(15);
    }
    return lines;
  }

  TempDir tmp;
};

// The transcript line of the box shown while the scripted window is open; "\\r" is the two
// characters backslash and r as the transcript writes them.
const char* kStillRunning =
    "box [Setup] OkCancel error: Setup has detected that Borland is still running.\\r"
    "Please close it (and any other open applications) and then click OK\\r"
    "To cancel the setup, click Cancel";

// With no window in the script the routine allows at once, and both folder routines report empty
// lists.
TEST_F(SetupRunTest, NoDevelopmentEnvironmentWindowAllowsAtOnceWithoutABox) {
  const auto r = run({});
  EXPECT_EQ(r.out.value(0), "AllowInstallation 1");
  EXPECT_TRUE(r.transcript.isEmpty());
  EXPECT_EQ(r.out.value(1), "GetSystemFolders ");
  EXPECT_EQ(r.out.value(2), "GetInstallFolders ");
}

// Two boxes only: the second OK answer also closes the window, so the next check allows the
// installation; a Cancel answer gives 0 and ends the setup.
TEST_F(SetupRunTest, TheQuestionComesBackUntilTheWindowIsClosedOrTheOperatorCancels) {
  auto r = run({}, {"window TAppBuilder", "answer OK", "answer OK close TAppBuilder"});
  EXPECT_EQ(r.out.value(0), "AllowInstallation 1");
  ASSERT_EQ(r.transcript.size(), 2);
  EXPECT_EQ(r.transcript[0], QString(kStillRunning) + " -> OK");

  r = run({}, {"window TAppBuilder", "answer Cancel"});
  EXPECT_EQ(r.out, QStringList({"AllowInstallation 0", "setup ended"}));
}

// Components match the installed versions in any letter case; delphi4 is not installed and gets 0
// 0, while Docs is no version component and keeps the values the engine passed.
TEST_F(SetupRunTest, InstalledVersionsGiveTheirFolderKeysAndSelectTheirComponents) {
  put(tmp.file("registry.ini"),
      "[Software\\Borland\\Delphi\\3.0]\r\nRootDir=/opt/delphi3\r\n"
      "[Software\\Borland\\Delphi\\5.0]\r\nRootDir=/opt/delphi5\r\n");
  const auto r = run({"--component", "Delphi3", "--component", "DELPHI5", "--component", "delphi4",
                      "--component", "Docs"});
  EXPECT_EQ(r.out, QStringList({
                       "AllowInstallation 1",
                       "GetSystemFolders %DELPHI3%/opt/delphi3%DELPHI5%/opt/delphi5",
                       "GetInstallFolders %D3VCL%|Delphi3 binaries|%DELPHI3%\\Lib|"
                       "%D5VCL%|Delphi5 binaries|%DELPHI5%\\Lib|",
                       "GetComponentSelection Delphi3 1 1",
                       "GetComponentSelection DELPHI5 1 1",
                       "GetComponentSelection delphi4 0 0",
                       "GetComponentSelection Docs -1 -1",  // left as the engine passed them
                   }));
}

// Delphi2 has no RootDir and Delphi4's has 256 characters, so both get the fallback folder under
// C:TEST and still count as installed; Delphi3's 255-character value is used whole.
TEST_F(SetupRunTest, AVersionWhoseFolderCannotBeReadGetsTheFallbackFolderAndCountsAsInstalled) {
  const QByteArray longest = "/" + QByteArray(254, 'x');  // 255 characters: read whole
  put(tmp.file("registry.ini"),
      "[Software\\Borland\\Delphi\\2.0]\r\nOther=1\r\n"                         // no RootDir
      "[Software\\Borland\\Delphi\\3.0]\r\nRootDir=" + longest + "\r\n"
      "[Software\\Borland\\Delphi\\4.0]\r\nRootDir=" + longest + "y\r\n");  // one too many
  const auto r = run({"--component", "Delphi2", "--component", "Delphi4"});
  EXPECT_EQ(r.out, QStringList({
                       "AllowInstallation 1",
                       "GetSystemFolders %DELPHI2%C:TEST\\Program Files\\Borland\\Delphi2"
                       "%DELPHI3%" + QString(longest) +
                       "%DELPHI4%C:TEST\\Program Files\\Borland\\Delphi4",
                       "GetInstallFolders %D2VCL%|Delphi2 binaries|%DELPHI2%\\Lib|"
                       "%D3VCL%|Delphi3 binaries|%DELPHI3%\\Lib|%D4VCL%|Delphi4 binaries|%DELPHI4%\\Lib|",
                       "GetComponentSelection Delphi2 1 1",
                       "GetComponentSelection Delphi4 1 1",
                   }));
}

// The application folder has no database yet, so nothing is asked; README, licence and database
// get upper-case target names, while the user file Site.ini keeps its own.
TEST_F(SetupRunTest, PlacesTheToolsDatabaseTextsAndUserFilesWithoutAQuestion) {
  put(source() + "/README.TXT", "readme");
  put(source() + "/license.txt", "licence");  // found whatever its letter case
  put(source() + "/qmx64.cf", "store");  // the database too is found whatever its letter case
  put(source() + "/Site.ini", "settings");
  const auto r = run({"--source", source(), "--log", installationLog("QMX64", app())});
  EXPECT_TRUE(r.transcript.isEmpty());
  EXPECT_EQ(contents(app() + "/QMX64.CF"), "store");
  EXPECT_EQ(contents(app() + "/LICENSE.TXT"), "licence");
  EXPECT_EQ(contents(app() + "/Site.ini"), "settings");
  const QString s = source(), a = app();
  // The log is named SETUP_<product>.LOG and lists the copies in the order shown here.
  EXPECT_EQ(setupLog("SETUP_QMX64.LOG"), QStringList({
                                             "Starting Cleanup ...",
                                             s + "/README.TXT Copied to " + a + "/README.TXT",
                                             s + "/license.txt Copied to " + a + "/LICENSE.TXT",
                                             s + "/qmx64.cf Copied to " + a + "/QMX64.CF",
                                             s + "/Site.ini Copied to " + a + "/Site.ini",
                                             "User Copy *.INI Done",
                                             "User Copy *.BMP Done",
                                             "User Copy *.MDI Done",
                                             "Cleanup Done",
                                         }));
}

// The product only has to begin with QMX64 in some letter case; No keeps the old file and logs no
// copy, Yes replaces it.
TEST_F(SetupRunTest, AnExistingDatabaseIsReplacedOnlyAfterYes) {
  put(source() + "/QMX64.CF", "new");
  put(app() + "/QMX64.CF", "customer data");
  const QString log = installationLog("qmx64 Service Edition", app());  // prefix, any case
  auto r = run({"--source", source(), "--log", log}, {"answer No"});
  ASSERT_EQ(r.transcript.size(), 1);
  EXPECT_EQ(r.transcript[0], "box [Setup] YesNo error: The Customer Database\\n\\n[" + app() +
                                 "/QMX64.CF] already exists on your system\\nIf you Overwrite this file you will "
                                 "lose ALL your Defaults,Customer Data and Passwords.\\n\\nDo you want to "
                                 "Overwrite?? -> No");
  EXPECT_EQ(contents(app() + "/QMX64.CF"), "customer data");
  EXPECT_FALSE(setupLog("SETUP_qmx64 Service Edition.LOG").join('\n').contains("QMX64.CF Copied"));

  r = run({"--source", source(), "--log", log}, {"answer Yes"});
  EXPECT_EQ(contents(app() + "/QMX64.CF"), "new");
}

// The existing file is found in any letter case, named in the box by its own name, and overwritten
// under that name rather than beside it.
TEST_F(SetupRunTest, AnExistingDatabaseInAnotherLetterCaseIsAskedAboutAndReplacedInPlace) {
  put(source() + "/QMX64.CF", "new");
  put(app() + "/Qmx64.cf", "customer data");
  auto r = run({"--source", source(), "--log", installationLog("QMX64", app())}, {"answer No"});
  ASSERT_EQ(r.transcript.size(), 1);
  EXPECT_TRUE(r.transcript[0].contains("[" + app() + "/Qmx64.cf] already exists")) << r.transcript[0].toStdString();
  EXPECT_EQ(contents(app() + "/Qmx64.cf"), "customer data");

  run({"--source", source(), "--log", installationLog("QMX64", app())}, {"answer Yes"});
  EXPECT_EQ(contents(app() + "/Qmx64.cf"), "new");
  EXPECT_FALSE(QFile::exists(app() + "/QMX64.CF")) << "one database, not two";
}

// The old user file must be moved to .BAK before the new one is copied, and both steps are logged.
TEST_F(SetupRunTest, AUserFileThatExistsIsKeptAsABackupBeforeItIsReplaced) {
  put(source() + "/Logo.BMP", "new logo");
  put(app() + "/Logo.BMP", "own logo");
  run({"--source", source(), "--log", installationLog("Fennick Viewer", app())});
  EXPECT_EQ(contents(app() + "/Logo.BMP"), "new logo");
  EXPECT_EQ(contents(app() + "/Logo.BMP.BAK"), "own logo");
  const QStringList lines = setupLog("SETUP_Fennick Viewer.LOG");
  EXPECT_TRUE(lines.contains(app() + "/Logo.BMP Kept as " + app() + "/Logo.BMP.BAK"));
  EXPECT_TRUE(lines.contains(source() + "/Logo.BMP Copied to " + app() + "/Logo.BMP"));
}

// "QMX8 Plus" is not exactly QMX8, so neither database is placed; the exact name QMX8 places
// DEFAULT.RKT and leaves it writable.
TEST_F(SetupRunTest, ProductsWithoutADatabaseRuleOrWithoutTheirDatabaseGetNoDatabaseStep) {
  put(source() + "/QMX64.CF", "store");
  put(source() + "/DEFAULT.RKT", "defaults");
  const auto r = run({"--source", source(), "--log", installationLog("QMX8 Plus", app())});  // not exactly QMX8
  EXPECT_TRUE(r.transcript.isEmpty());
  EXPECT_FALSE(QFile::exists(app() + "/QMX64.CF"));
  EXPECT_FALSE(QFile::exists(app() + "/DEFAULT.RKT"));

  run({"--source", source(), "--log", installationLog("QMX8", app())});
  EXPECT_EQ(contents(app() + "/DEFAULT.RKT"), "defaults");
  EXPECT_TRUE(QFileInfo(app() + "/DEFAULT.RKT").isWritable());
}

// Both a path that does not exist and a path that is a folder bring up the DeployMaster box naming
// the log path, and the application folder stays empty.
TEST_F(SetupRunTest, AnInstallationLogThatIsMissingOrAFolderShowsItsPathAndPlacesNothing) {
  put(source() + "/README.TXT");
  for (const QString& log : {tmp.file("no such.log"), app()}) {
    const auto r = run({"--source", source(), "--log", log}, {"answer OK"});
    EXPECT_EQ(r.transcript, QStringList({"box [DeployMaster] OkCancel error: Deploy.Log = [" + log + "] -> OK"}));
    EXPECT_TRUE(QDir(app()).isEmpty()) << log.toStdString();
  }
}

// The slashes in the product name become underscores, so the log lands in the application folder
// and never two levels up.
TEST_F(SetupRunTest, TheSetupLogStaysInTheApplicationFolderWhateverTheProductName) {
  put(source() + "/README.TXT");
  run({"--source", source(), "--log", installationLog("../../evil", app())});
  EXPECT_TRUE(QFile::exists(app() + "/SETUP_.._.._evil.LOG"));
  EXPECT_FALSE(QFile::exists(tmp.file("evil.LOG")));
}

// Each thrown error shows up as a box holding the exception's message, and the harness still
// prints the routine's line afterwards: AllowInstallation reads as 1, and GetSystemFolders shows
// the 'x' written before the throw; routines the library does not export print nothing.
TEST_F(SetupRunTest, AnErrorInARoutineIsShownTheEnginesWayAndTheSetupGoesOn) {
  const auto r = run({}, {}, FAILING_LIBRARY_PATH);
  EXPECT_EQ(r.out, QStringList({
                       "box [DeployMaster Setup] An error occurred while calling the routine AllowInstallation() "
                       "in the support DLL: \\rDisk not ready",
                       "AllowInstallation 1",
                       "box [DeployMaster Setup] An error occurred while calling the routine GetSystemFolders() "
                       "in the support DLL: \\rFolder list failed",
                       "GetSystemFolders x",
                   }));  // the missing routines are skipped without a word
}

// Its exports are checked by CheckExports.cmake, in every build type.
TEST(InstallerLibraryTest, LinksNothingOfTheTool) {
  // readelf -d lists the shared libraries the file needs, so neither Qt nor any qmx library may be
  // among them.
  QProcess readelf;
  readelf.start("readelf", {"-d", LIBRARY_PATH});
  ASSERT_TRUE(readelf.waitForFinished(30000));
  const QString needed = QString::fromUtf8(readelf.readAllStandardOutput());
  EXPECT_FALSE(needed.contains("Qt", Qt::CaseInsensitive));
  EXPECT_FALSE(needed.contains("qmx", Qt::CaseInsensitive));
}

}  // namespace
