// Every text the program shows in a box, a status panel or the system log
// comes from the message table, so a language file translates it. The check
// reads the sources and flags a string literal that can reach the user:
//  - a phrase that reads like a reason ("cannot open %1"), in any source;
//  - any phrase at all in a library that builds no window, where no
//    designed caption lives, so a text there reaches the user only as a
//    reason, a status or a log line, however many variables it goes through;
//  - a phrase given to a variable or returned, which a window may show later;
//  - any word inside a call that shows, logs or throws a text;
//  - any word a control is given at run time (a label's text set by a
//    handler), which would stand over the language file's text;
//  - the system's and Qt's own English reasons (strerror, errorString()).
// A window's designed captions and hints, set where the window is built (its
// constructor, and the functions it calls to build it), are not flagged: the
// language files translate them by control name.
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Calls whose texts the user reads: boxes (and the message box's own text),
// status panels, the splash screen, the system log, failed saves, and the
// errors that are shown as they are thrown.
const QRegularExpression UserCall(QStringLiteral(
    R"re(^(ShowMessageBox|SetStatusText|setStatusText|SetSplashStatus|showMessage|showError|AddLogEntry|addLogEntry|)re"
    R"re(reportFailedSave|raiseDamaged|ECompoundFileError|EStoreChangedOutside|information|warning|critical|question|)re"
    R"re(Prepare|setPlainText|runtime_error)$)re"));

// Calls that put a text on a control. In a constructor they set the
// window's designed texts; anywhere else (a handler, a lambda the
// constructor connects) the text is set at run time.
const QSet<QString> TextSetters = {"setText",        "setWindowTitle", "setToolTip", "setTitle",
                                   "setPlaceholderText", "setItemText", "setTabText", "setStatusTip",
                                   "setWhatsThis",   "addItem",        "addItems",   "insertItem"};

// Calls whose texts no user reads: the trace log, the program's own
// warnings, checks of the program's own logic.
const QSet<QString> NonUserCalls = {"trace",       "write",    "writeTraceLog", "WriteTraceLog", "static_assert",
                                    "logic_error", "qWarning", "qDebug",        "fprintf",       "writeDump"};

// Fixed texts the system is designed with, outside the message table: the
// store's own errors, the message box's and the language manager's fixed
// boxes, the folder error of the file commands, the service login's status,
// the dial log's box, the file dialogs' "All Files" filter, the modem
// dialog's "Done" after an import or export.
const QSet<QString> DesignedFixedTexts = {
    "Invalid compound file", "File/Directory not found", "File size exceeds maximum allowable",
    "Index out of bounds",   "Language Switch Error",    "OOPS",
    "Response Type",         "OOPS!!",                   "Error opening ",
    "In ProcessModemFailure", "Cannot Create Directory ", "SYSTEM",
    "(*.C64,*.C64R)|*.C64R;*.C64|All Files|*.*", "Done",
};

// Sources that are the built-in tables of designed texts: the message
// table, the event texts, the built-in names of default records, the
// language table, the keypad monitor's key names.
const QStringList DesignedTables = {"platform/MessageTexts.cpp", "app/MessageTable.cpp",      "events/EventTexts.cpp",
                                    "config/model/SectionDefaults.cpp", "Language/LanguageTable.cpp",
                                    "link/LiveStatus.cpp"};

// Libraries that build no window (their ui/ folders aside): a phrase there
// is not a caption.
const QStringList WindowlessFolders = {"platform/", "config/", "link/", "events/", "image/"};

// Phrases that are no message: formats and patterns, modem response
// strings, a window's section name, the mark of a file whose values keep
// their line breaks, the program's title and designed captions that a
// window keeps in a variable before it sets them.
const QSet<QString> NonUserPhrases = {"NO CARRIER", "NO DIALTONE", "dd/mm/yyyy hh:mm:ss", "dd/mm/yyyy hh:mm:ss - ",
                                      "KBD MON", "64 Zone Corvane", "Day Mode",
                                      "Chime Mode", "Battery Voltage = ??.??", "QMX64 Line Breaks"};

struct Literal {
    QString text;
    int line;
    QStringList calls; // the calls it stands in, innermost last
    bool given = false; // given to a variable or returned
    // The member function it is written in ("Class::Name"; "::Name" for
    // one of no class; empty outside any), and whether in a lambda that
    // runs later: one passed on, wherever it is written (a helper lambda
    // kept in a local variable runs where it is called).
    QString function;
    bool inLambda = false;
    bool runTime = false; // set at run time, not where its window is built
};

// Whether the brace at `at` opens a lambda's body: "[...] {" or "[...](...) {".
bool opensLambda(const QString& code, qsizetype at)
{
    qsizetype i = at - 1;
    auto skipSpace = [&] {
        while (i >= 0 && code[i].isSpace())
            --i;
    };
    skipSpace();
    if (i >= 0 && code[i] == ')') {
        for (int depth = 0; i >= 0; --i) {
            if (code[i] == ')')
                ++depth;
            else if (code[i] == '(' && --depth == 0)
                break;
        }
        --i;
        skipSpace();
    }
    return i >= 0 && code[i] == ']';
}

// What a source's functions do, as far as the windows' texts go.
struct Functions {
    QSet<QString> constructors;
    QMultiHash<QString, QString> calls; // a function and the functions of its class it calls
};

// The braces open at a point of the scan: a namespace or class, or a
// function's body (its blocks too), maybe inside a lambda.
class BraceTracker {
public:
    explicit BraceTracker(Functions& functions) : functions_(functions) {}

    QString function() const { return open_.isEmpty() ? QString() : open_.last().function; }
    bool inLambda() const { return !open_.isEmpty() && open_.last().inLambda; }

    // A bare call at this point (not another object's member, nor a new
    // object) of `word`, starting at `wordStart`.
    void call(const QString& code, qsizetype wordStart, const QString& word)
    {
        static const QSet<QString> notCalls = {"if", "for", "while", "switch", "return", "sizeof", "catch"};
        const QString caller = function();
        const QString owner = caller.section(QStringLiteral("::"), 0, 0);
        if (owner.isEmpty() || inLambda() || word.isEmpty() || notCalls.contains(word))
            return;
        qsizetype i = wordStart - 1;
        while (i >= 0 && code[i].isSpace())
            --i;
        if (i >= 0 && (code[i] == '.' || code[i] == '>' || code[i] == ':'))
            return;
        if (i >= 2 && code.mid(i - 2, 3) == QLatin1String("new"))
            return;
        functions_.calls.insert(caller, owner + QStringLiteral("::") + word);
    }

    // `header` is the code since the last statement or brace.
    void open(const QString& code, qsizetype at, const QString& header)
    {
        static const QRegularExpression scope(QStringLiteral(R"re(^\s*(namespace|class|struct|union|enum|extern)\b)re"));
        static const QRegularExpression classHead(QStringLiteral(R"re(^\s*(class|struct)\s+(\w+))re"));
        static const QRegularExpression member(QStringLiteral(R"re(\b(\w+)::(~?\w+)\s*\()re"));
        static const QRegularExpression named(QStringLiteral(R"re((~?\w+)\s*\()re"));
        static const QRegularExpression helper(QStringLiteral(R"re(^\s*(const\s+)?auto\s+\w+\s*=)re"));
        Open o = open_.isEmpty() ? Open{} : open_.last();
        o.header = header;
        if (opensLambda(code, at)) {
            o.inLambda = o.inLambda || !header.contains(helper);
        } else if (o.function.isEmpty()) {
            const QString inClass = o.className;
            o.className.clear();
            if (header.contains(scope)) {
                const QRegularExpressionMatch m = classHead.match(header);
                o.className = m.hasMatch() ? m.captured(2) : QString();
            } else if (const QRegularExpressionMatch f = member.match(header); f.hasMatch()) {
                o.function = f.captured(1) + QStringLiteral("::") + f.captured(2);
                if (f.captured(1) == f.captured(2))
                    functions_.constructors << o.function;
            } else if (const QRegularExpressionMatch g = named.match(header); g.hasMatch()) {
                o.function = inClass + QStringLiteral("::") + g.captured(1);
                if (!inClass.isEmpty() && g.captured(1) == inClass)
                    functions_.constructors << o.function;
            } // else an initialiser
        }
        open_ << o;
    }

    // Closes the innermost braces and gives the code that stands before the
    // next ones: a member's braces in a constructor's initialiser list keep
    // the constructor's header for its body.
    QString close(const QString& code, qsizetype at)
    {
        if (open_.isEmpty())
            return {};
        const Open closed = open_.takeLast();
        qsizetype next = at + 1;
        while (next < code.size() && code[next].isSpace())
            ++next;
        const bool initialiser = !closed.function.isEmpty() && function().isEmpty() && next < code.size()
            && (code[next] == ',' || code[next] == '{');
        return initialiser ? closed.header + QStringLiteral("{}") : QString();
    }

private:
    struct Open {
        QString function;  // the function these braces are (in) the body of
        QString className; // the class they are the body of
        bool inLambda = false;
        QString header;    // the code before them
    };

    Functions& functions_;
    QList<Open> open_;
};

// Whether the code before a literal gives it to a variable or returns it.
bool givenAway(const QString& code, qsizetype at)
{
    static const QRegularExpression before(QStringLiteral(
        R"re(((^|[^=!<>])=|\breturn|\?|[^:]:)\s*((QStringLiteral|QString::fromLatin1|QLatin1String|QString|tr)\s*\(\s*)?$)re"));
    return before.match(code.mid(std::max<qsizetype>(0, at - 60), std::min<qsizetype>(at, 60))).hasMatch();
}

// The string literals of a source, with the calls around each; comments,
// character literals and preprocessor lines are passed over. `functions`
// gains what the source's functions are and call.
QList<Literal> literals(const QString& code, Functions& functions)
{
    QList<Literal> out;
    QStringList calls;
    int line = 1;
    QString lastWord;
    qsizetype lastWordAt = 0;
    bool atLineStart = true;
    BraceTracker braces(functions);
    QString header; // the code since the last statement or brace
    auto literal = [&](const QString& text, qsizetype at) {
        out << Literal{text, line, calls, givenAway(code, at), braces.function(), braces.inLambda()};
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == '\n') {
            ++line;
            atLineStart = true;
            continue;
        }
        if (atLineStart && c == '#') { // a preprocessor line
            while (i + 1 < code.size() && code[i + 1] != '\n')
                ++i;
            continue;
        }
        if (!c.isSpace())
            atLineStart = false;
        const bool commentStarts = c == '/' && i + 1 < code.size() && (code[i + 1] == '/' || code[i + 1] == '*');
        if (c != '"' && c != '\'' && !commentStarts)
            header += c;
        if (code.mid(i, 2) == QLatin1String("//")) {
            while (i + 1 < code.size() && code[i + 1] != '\n')
                ++i;
        } else if (code.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = code.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? code.size() : end + 2;
            line += int(code.mid(i, stop - i).count('\n'));
            i = stop - 1;
        } else if (c == 'R' && code.mid(i + 1, 1) == QLatin1String("\"") && !(i > 0 && (code[i - 1].isLetterOrNumber() || code[i - 1] == '_'))) {
            const qsizetype open = code.indexOf('(', i + 2);
            const QString close = ')' + code.mid(i + 2, open - i - 2) + '"';
            const qsizetype end = code.indexOf(close, open);
            literal(code.mid(open + 1, end - open - 1), i);
            line += int(code.mid(i, end - i).count('\n'));
            i = end + close.size() - 1;
        } else if (c == '"' || c == '\'') {
            const qsizetype start = i;
            QString text;
            for (++i; i < code.size() && code[i] != c; ++i) {
                if (code[i] == '\\')
                    text += code[i++];
                text += code[i];
            }
            if (c == '"')
                literal(text, start);
            lastWord.clear();
        } else if (c.isLetterOrNumber() || c == '_') {
            if (i == 0 || !(code[i - 1].isLetterOrNumber() || code[i - 1] == '_')) {
                lastWord.clear();
                lastWordAt = i;
            }
            lastWord += c;
        } else if (c == '(') {
            braces.call(code, lastWordAt, lastWord);
            calls << lastWord;
            lastWord.clear();
        } else if (c == ')') {
            if (!calls.isEmpty())
                calls.removeLast();
            lastWord.clear();
        } else if (c == ';' || c == '{' || c == '}') {
            // A call never spans a statement: a stray parenthesis ends here.
            if (c != '{')
                calls.clear();
            lastWord.clear();
            if (c == '{') {
                braces.open(code, i, header);
                header.clear();
            } else if (c == '}') {
                header = braces.close(code, i);
            } else {
                header.clear();
            }
            continue;
        } else if (!c.isSpace() && c != ':' && c != '<' && c != '>') {
            lastWord.clear();
        }
    }
    return out;
}

bool inAny(const QStringList& calls, const auto& matches)
{
    for (const QString& call : calls)
        if (matches(call))
            return true;
    return false;
}

// Why a literal is a text no translator can reach, or nothing.
QString verdict(const QString& source, const Literal& l)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2}"));
    static const QRegularExpression phrase(QStringLiteral(R"re([A-Za-z]{2,}[,:]? +[A-Za-z%"\\]{2,})re"));
    static const QRegularExpression reason(QStringLiteral(R"re(^[a-z][a-z']+ +[a-z%"\\])re"));
    if (DesignedFixedTexts.contains(l.text) || NonUserPhrases.contains(l.text)
        || inAny(l.calls, [](const QString& c) { return NonUserCalls.contains(c); }))
        return {};
    if (inAny(l.calls, [](const QString& c) { return UserCall.match(c).hasMatch(); }) && l.text.contains(word))
        return QStringLiteral("shown");
    if (l.runTime && inAny(l.calls, [](const QString& c) { return TextSetters.contains(c); }) && l.text.contains(word))
        return QStringLiteral("set at run time");
    if (l.text.contains(reason))
        return QStringLiteral("a reason");
    const bool windowless = std::any_of(WindowlessFolders.begin(), WindowlessFolders.end(),
                                        [&](const QString& f) { return source.startsWith(f); })
        && !source.contains(QLatin1String("/ui/"));
    if (windowless && l.text.contains(phrase))
        return QStringLiteral("a library's phrase");
    if (l.given && l.text.contains(phrase))
        return QStringLiteral("a phrase kept for later");
    return {};
}

// The literals of each source. A text is set at run time unless it is set
// in a constructor, or in a function that a constructor calls (directly or
// through others) to build its window, and not in a lambda that runs later.
QList<QList<Literal>> literalsOf(const QStringList& sources)
{
    Functions functions;
    QList<QList<Literal>> out;
    for (const QString& code : sources)
        out << literals(code, functions);
    QSet<QString> building = functions.constructors;
    for (QStringList next = building.values(); !next.isEmpty();) {
        const QString f = next.takeLast();
        for (const QString& callee : functions.calls.values(f))
            if (!building.contains(callee)) {
                building << callee;
                next << callee;
            }
    }
    for (QList<Literal>& found : out)
        for (Literal& l : found)
            l.runTime = !l.function.isEmpty() && (l.inLambda || !building.contains(l.function));
    return out;
}

} // namespace

TEST(UserTexts, EveryTextThatReachesTheUserComesFromTheMessageTable)
{
    QStringList outside;
    int found = 0;
    // The installer library is a deliverable of its own, with its engine's texts.
    const QString root = QStringLiteral(QMX_SOURCE_DIR "/src/");
    QDirIterator files(root, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    QStringList names, sources;
    while (files.hasNext()) {
        const QString source = files.next().mid(root.size());
        if (source.startsWith(QLatin1String("installer/")) || DesignedTables.contains(source))
            continue;
        QFile file(root + source);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << source.toStdString();
        names << source;
        sources << QString::fromUtf8(file.readAll());
    }
    const QList<QList<Literal>> literalsFound = literalsOf(sources);
    for (qsizetype n = 0; n < names.size(); ++n) {
        const QString& source = names[n];
        const QString& code = sources[n];
        for (const Literal& l : literalsFound[n]) {
            ++found;
            const QString why = verdict(source, l);
            if (!why.isEmpty())
                outside << QStringLiteral("%1:%2: %3 \"%4\"").arg(source).arg(l.line).arg(why, l.text);
        }
        // The system's and Qt's reasons are English whatever the language.
        static const QRegularExpression english(QStringLiteral(R"re(\bstrerror\s*\(|\berrorString\s*\(\s*\))re"));
        if (source != QLatin1String("platform/SystemErrorText.cpp"))
            for (const QRegularExpressionMatch& m : english.globalMatch(code))
                outside << QStringLiteral("%1:%2: the system's English, %3")
                               .arg(source)
                               .arg(code.left(m.capturedStart()).count('\n') + 1)
                               .arg(m.captured(0));
    }
    EXPECT_GT(found, 1000) << "the sources were not found where the check looks";
    EXPECT_TRUE(outside.isEmpty()) << "texts outside the message table:\n" << outside.join('\n').toStdString();
}

// The check itself: each way a text reaches the user is seen, and the texts
// no user reads pass.
TEST(UserTexts, TheCheckSeesEachPathToTheUser)
{
    struct Case {
        const char* source;
        const char* code;
        bool flagged;
    };
    const Case cases[] = {
        {"main/X.cpp", R"(TUtility::ShowMessageBox("Port closed", msg(1), 0);)", true},
        {"main/X.cpp", R"(host_.showError(QStringLiteral("Cannot save ") + name);)", true},
        {"main/X.cpp", R"(StatusBar->showMessage(QString::fromLatin1("Ready"));)", true},
        {"main/X.cpp", R"(app::reportFailedSave(file, QStringLiteral("Disk full"));)", true},
        {"main/X.cpp", R"(if (x) *error = QStringLiteral("cannot read %1").arg(f);)", true},
        {"link/X.cpp", R"(const QString why = QStringLiteral("Line Dropped"); host_.addLogEntry(why);)", true},
        {"config/store/X.cpp", R"(throw ECompoundFileError(QString("Bad block")))", true},
        {"main/X.cpp", R"(const QString why = QStringLiteral("Port Closed"); ShowMessageBox(why, msg(1), 0);)", true},
        {"main/X.cpp", R"(auto* l = new QLabel(QStringLiteral("Login Name"), this);)", false},
        {"link/X.cpp", R"(trace_.write(QStringLiteral("VQ >> PC Start"));)", false},
        {"link/X.cpp", R"(ini.readString(QStringLiteral("Ports"), QStringLiteral("COM1"));)", false},
        {"image/X.cpp", R"(throw std::logic_error("image field outside the image");)", false},
        {"main/X.cpp", R"(// a comment may say "cannot open it")", false},
        {"main/X.cpp", R"(void TfrmModem::btnImportClick() { lblStatus->setText(QStringLiteral("Table Imported")); })", true},
        {"main/X.cpp", R"(void TfrmModem::ok() { if (x) { b->setToolTip(QString::fromLatin1("Dial")); } })", true},
        {"main/X.cpp", R"(X::X(QWidget* p) : Base(p) { connect(b, &B::clicked, this, [this] { l->setText("Busy"); }); })", true},
        {"main/X.cpp", R"(X::X(QWidget* p) : Base(p) { connect(b, &B::clicked, [this](bool on) { l->addItem("Off"); }); })", true},
        {"main/X.cpp", R"(struct Y { void f() { l->setText("Later"); } };)", true},
        {"main/X.cpp", R"(X::X(QWidget* p) : Base(p), items_{1, 2} { if (p) { l->setText("Login Name"); } })", false},
        {"main/X.cpp", R"(namespace { struct Y { Y() { l->setWindowTitle("Find"); } }; })", false},
        {"main/X.cpp", R"(void X::f() { l->setText(QString::number(n) + "%"); })", false},
        {"main/X.cpp", R"(X::X() { const auto day = [this](const char* n) { b->setToolTip("Which Days"); }; day("Sunday"); })",
         false},
        {"main/X.cpp", R"(X::X() { InstallFiles(); } void X::InstallFiles() { rb->setToolTip("New file names"); })", false},
        {"main/X.cpp", R"(X::X() { other.InstallFiles(); } void X::InstallFiles() { rb->setToolTip("New file names"); })",
         true},
    };
    for (const Case& c : cases) {
        bool flagged = false;
        for (const Literal& l : literalsOf({QString::fromUtf8(c.code)}).value(0))
            flagged = flagged || !verdict(QString::fromUtf8(c.source), l).isEmpty();
        EXPECT_EQ(flagged, c.flagged) << c.source << ": " << c.code;
    }
}
