// sviewer-showsim: makes a demo show in a folder of dBase tables and plays it live, as the
// tournament system would, so the display can be tried without a real show.

#include "ShowCreator.h"
#include "ShowExport.h"
#include "ShowModel.h"
#include "ShowPlayer.h"
#include "data/DataError.h"
#include "data/dbf/DbfFile.h"

#include <QCommandLineParser>
#include <QDate>
#include <QGuiApplication>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Set by the signal handler and polled by play; it is atomic so that the handler's write is seen
// by the loop.
std::atomic<bool> g_stop{false};

void requestStop(int)
{
    g_stop = true;
}

// Flushes after each line, so output piped to another program appears at once.
void print(const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Prints the problem and the synopsis to stderr. It returns 2 for bad usage, apart from the 1 that
// main returns for data errors.
int usage(const QString& problem)
{
    std::fprintf(stderr, "%s\n\n", problem.toLocal8Bit().constData());
    std::fputs("usage: sviewer-showsim create DIR [--date YYYY-MM-DD] [--event N] [--size small|large]\n"
               "       sviewer-showsim play DIR [--interval SECONDS] [--client NAME] [--steps N]\n"
               "       sviewer-showsim export DIR OUT\n",
               stderr);
    return 2;
}

int create(const QString& dir, const QCommandLineParser& args)
{
    sv::showsim::ShowOptions options;
    if (args.isSet(u"date"_s)) {
        // Only an exact yyyy-MM-dd form is accepted; a one-digit month fails and ends in the usage
        // text.
        options.date = QDate::fromString(args.value(u"date"_s), u"yyyy-MM-dd"_s);
        if (!options.date.isValid())
            return usage(u"--date wants YYYY-MM-DD"_s);
    }
    if (args.isSet(u"event"_s)) {
        // The value is trimmed before it is checked, so " 42 " is taken as 42.
        options.event = args.value(u"event"_s).trimmed();
        if (options.event.isEmpty() || options.event.size() > 6)
            return usage(u"--event wants an event number of 1 to 6 characters"_s);
    }
    // size has the default "small", so it always has a value; any text other than small or large
    // is rejected.
    const QString size = args.value(u"size"_s);
    if (size == u"large"_s)
        options.size = sv::showsim::ShowSize::Large;
    else if (size != u"small"_s)
        return usage(u"--size is small or large"_s);
    const sv::showsim::ShowInfo info = sv::showsim::createShow(dir, options);
    print(u"Created event %1 (%2) in %3: %4 entries; division %5/%6 is running."_s.arg(
        info.vnr, info.ort, dir, QString::number(info.entries), info.runningPrnr, info.runningAbtlg));
    return 0;
}

// The options the show in dir was made with, as far as its tables tell them: its
// event and first day.
sv::showsim::ShowOptions replayOptions(const QString& dir)
{
    sv::showsim::ShowOptions options;
    // Reads the first record of the event table. VDATUM is tried as yyyyMMdd, then as dd.MM.yyyy;
    // if both fail, the date stays invalid and createShow falls back to today. Size and seed are
    // not read back, so a replayed show is rebuilt small with the default seed.
    const sv::DbfFile event = sv::DbfFile::open(sv::showsim::tablePath(dir, u"vaa.dbf"_s));
    if (event.recordCount() >= 1) {
        options.event = event.fieldText(1, u"VNR").trimmed();
        const QString day = event.fieldText(1, u"VDATUM");
        options.date = QDate::fromString(day, u"yyyyMMdd"_s);
        if (!options.date.isValid())
            options.date = QDate::fromString(day, u"dd.MM.yyyy"_s);
    }
    return options;
}

int play(const QString& dir, const QCommandLineParser& args)
{
    bool ok = true;
    // interval defaults to 5, so a value is always present; fractions are allowed, and 0.5 gives a
    // 500 ms pause.
    const double interval = args.value(u"interval"_s).toDouble(&ok);
    if (!ok || interval < 0)
        return usage(u"--interval wants a number of seconds"_s);
    // -1 means there is no step limit.
    int steps = -1;
    if (args.isSet(u"steps"_s)) {
        steps = args.value(u"steps"_s).toInt(&ok);
        if (!ok || steps < 0)
            return usage(u"--steps wants a whole number"_s);
    }
    // Ctrl+C or a termination request sets g_stop instead of ending the process, so the current
    // step finishes and "Stopped." is printed.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);

    sv::showsim::ShowPlayer player(dir, args.value(u"client"_s));
    const auto pause = std::chrono::milliseconds(qint64(interval * 1000));
    // done counts the results played; with --steps 0 the loop body never runs.
    for (int done = 0; steps < 0 || done < steps; ++done) {
        if (g_stop)
            break;
        auto played = player.step();
        if (!played) {
            // A demo plays for as long as the display runs: the show begins again.
            print(u"Every division is complete; the show starts again."_s);
            // The folder is rebuilt from its own event and day, and one step is tried. If even the
            // new show has nothing to play, the run ends.
            sv::showsim::createShow(dir, replayOptions(dir));
            played = player.step();
            if (!played)
                return 0;
        }
        print(played->text);
        // Sleep in short slices so a stop request ends the run at once.
        const auto until = std::chrono::steady_clock::now() + pause;
        // There is no pause after the last allowed step, so --steps N returns right after the Nth
        // result.
        while (!g_stop && (steps < 0 || done + 1 < steps) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (g_stop)
        print(u"Stopped."_s);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Logos are drawn with fonts, which need a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"sviewer-showsim"_s);

    QCommandLineParser args;
    args.addHelpOption();
    args.addPositionalArgument(u"command"_s, u"create, play or export"_s);
    args.addOptions({
        {u"date"_s, u"First day of the show (create)."_s, u"YYYY-MM-DD"_s},
        {u"event"_s, u"Event number (create)."_s, u"N"_s, u"123"_s},
        {u"size"_s, u"small or large (create)."_s, u"size"_s, u"small"_s},
        {u"interval"_s, u"Seconds between results (play)."_s, u"SECONDS"_s, u"5"_s},
        {u"client"_s, u"Display client named in the notification (play)."_s, u"NAME"_s},
        {u"steps"_s, u"Stop after this many results (play)."_s, u"N"_s},
    });
    // process handles --help and unknown options on its own and exits the program.
    args.process(app);
    const QStringList positional = args.positionalArguments();
    const QString command = positional.value(0);
    try {
        // Each command needs an exact count of positional arguments, including the command itself.
        if (command == u"create"_s && positional.size() == 2)
            return create(positional[1], args);
        if (command == u"play"_s && positional.size() == 2)
            return play(positional[1], args);
        if (command == u"export"_s && positional.size() == 3) {
            sv::showsim::exportShow(positional[1], positional[2]);
            print(u"Exported %1 to %2; %1/expfold.sel points there."_s.arg(positional[1], positional[2]));
            return 0;
        }
    } catch (const sv::Exception& error) {
        std::fprintf(stderr, "%s\n", error.Message().toLocal8Bit().constData());
        return 1;
    }
    // Reached for an unknown command or a wrong number of positional arguments, such as play
    // without DIR.
    return usage(command.isEmpty() ? u"no command given"_s : u"unknown command or wrong arguments"_s);
}
