// qtr-sim: the controllers' side of the serial line, for tests and for trying the
// program without hardware. It opens a pseudo-terminal, prints the slave device path as
// the first line of stdout, and answers framed requests as up to 95 controller channels
// (address character = channel index + 32; operator numbers 1..95) until stdin closes,
// "quit", SIGTERM or SIGINT.
//
// Control lines on stdin, one per line; each is answered with exactly one stdout line,
// "ok", "ok <value>" or "err <reason>", after it has taken effect. CHS is "all" or
// operator numbers such as "3" or "1-8,12". Values are decimal or 0x-hex.
//   present CHS on|off            channel answers / stays silent
//   fault CHS KIND [ARG] [xN]     fault on the channel's replies (for the next N requests)
//     noreply | nak CODE | checksum | late MS | garbage-before [HEX] |
//     garbage-after [HEX] | wrongaddr [CH]
//   fault CHS none                clear the channel's faults
//   rate KIND P [ARG]             fault drawn with probability P for every reply
//   rate none                     clear all rates
//   seed N                        reseed the rate faults
//   set CHS pv|stat|mv|mv2|ct1|ct2 V|auto   pin a monitor value (auto: simulated again)
//   set CHS item CODE V           store a setting item (e.g. "set 3 item 0044 1")
//   set CHS key CODE V            as if changed at the front keys: stored, and the
//                                 re-read request bit 0x8000 shows until the status
//                                 word has been read
//   set CHS model|opt|opt2|aword V  probe answer, option words, "a" exchange data word
//   set CHS keylock on|off        writes refused with NAK code 5
//   get CH item CODE              "ok HHHH": what a read would answer now
//   pace on|off, baud 9600|19200, turnaround MS
//   hangup                        close the pty: the port vanishes
//   reopen                        a new pty; answers "ok <new path>"
//   mark TEXT                     only a log line
//   ping, quit
//
// Replies: ACK addr sub cmd item data sum ETX; reads answer four upper-case hex digits,
// writes ("P") and the "q" exchange carry no data, the "a" exchange answers item "0000"
// with the data word. NAK addr code cmd item sum ETX; codes: 1 request checksum wrong,
// 2 unknown command type, 3 unknown item, 4 bad data (format, range, read-only item,
// wrong guard code on item 0000), 5 settings locked at the keys. A frame too short to
// parse, to an absent address or with another sub-address gets no reply; a bad checksum
// on a frame to a present channel gets NAK 1.
//
// Log (--log FILE), one line per event, appended and flushed line by line:
//   <CLOCK_MONOTONIC seconds with 6 decimals> <TAG> <payload>
// TAG RX request frame as received, TX reply as sent (garbage included), JUNK received
// bytes outside a frame, EV simulator events (commands, why nothing was answered).
// RX/TX/JUNK payloads: printable ASCII as is; '<' and other bytes as <STX> <ETX> <ACK>
// <NAK> <ESC> or <hh>. Example: "5012.345678 RX <STX>   0080D8<ETX>".
#include "Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

int fail(const QString &why)
{
    fprintf(stderr, "qtr-sim: %s\n", qPrintable(why));
    return 2;
}

const char *kCommandHelp = R"(
Control lines on stdin (answer: one line "ok", "ok <value>" or "err <reason>"):
  present CHS on|off             fault CHS none
  fault CHS KIND [ARG] [xN]      KIND: noreply | nak CODE | checksum | late MS |
                                   garbage-before [HEX] | garbage-after [HEX] | wrongaddr [CH]
  rate KIND P [ARG] | rate none  seed N
  set CHS pv|stat|mv|mv2|ct1|ct2 V|auto      set CHS item CODE V     set CHS key CODE V
  set CHS model|opt|opt2|aword V             set CHS keylock on|off  get CH item CODE
  pace on|off   baud 9600|19200   turnaround MS   hangup   reopen   mark TEXT   ping   quit
CHS: all | 3 | 1-8,12 (operator numbers 1..95). Values: decimal or 0x-hex.
NAK codes: 1 checksum, 2 command type, 3 item, 4 data/guard/read-only, 5 key lock.
Log lines: "<monotonic s.us> RX|TX|JUNK|EV <payload>", control bytes as <STX> <ETX> <ACK>
<NAK> <ESC> or <hh>, '<' as <3C>.
)";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qtr-sim"));

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Simulates a network of QTR-100 controller channels on a pseudo-terminal.\n"
                       "Prints the pty path as the first line of stdout.")
        + QLatin1String(kCommandHelp));
    p.addHelpOption();
    const QCommandLineOption channels("channels", "Present channels, e.g. 1-8,12 (default 1-8).", "CHS", "1-8");
    const QCommandLineOption model("model", "Answer to the item 0000 probe (default 0x0101).", "V", "0x0101");
    const QCommandLineOption opt("opt", "Option word 00A1 of every channel (default 0).", "V", "0");
    const QCommandLineOption opt2("opt2", "Option word 00A2 of every channel (default 0).", "V", "0");
    const QCommandLineOption aword("aword", "Data word of the \"a\" exchange (default 0).", "V", "0");
    const QCommandLineOption startupCode("startup-code", "Guard code of the start-up write to 0000 (default 0001).",
                                         "HHHH", "0001");
    const QCommandLineOption clearCode("clear-code", "Guard code of the data clear write to 0000 (default 9999).",
                                       "HHHH", "9999");
    const QCommandLineOption atTime("at-time", "Seconds an auto-tuning runs (default 10).", "S", "10");
    const QCommandLineOption still("still", "PV stays at SV and outputs do not move.");
    const QCommandLineOption baud("baud", "Controllers' line speed, 9600 or 19200 (default 9600).", "BAUD", "9600");
    const QCommandLineOption pace("pace", "Emulate line timing (10 bits per character).");
    const QCommandLineOption turnaround("turnaround", "Controller turnaround with --pace, ms (default 2).", "MS", "2");
    const QCommandLineOption matchBaud("match-baud", "Ignore frames while the port's speed is not --baud.");
    const QCommandLineOption link("link", "Keep a symlink PATH to the pty.", "PATH");
    const QCommandLineOption logFile("log", "Append the line log to FILE.", "FILE");
    const QCommandLineOption config("config", "Run the control lines of FILE at start (# comments).", "FILE");
    const QCommandLineOption exec("exec", "Run a control line at start (repeatable).", "LINE");
    const QCommandLineOption seed("seed", "Seed of the rate faults (default 1).", "N", "1");
    const QCommandLineOption noStdin("no-stdin", "Do not read stdin; run until a signal.");
    p.addOptions({channels, model, opt, opt2, aword, startupCode, clearCode, atTime, still, baud, pace, turnaround,
                  matchBaud, link, logFile, config, exec, seed, noStdin});
    p.process(app);

    sim::SimOptions o;
    const auto chs = sim::Network::parseChannels(p.value(channels));
    if (!chs)
        return fail("bad --channels " + p.value(channels));
    o.channels = *chs;
    const auto m = sim::parseNumber(p.value(model)), o1 = sim::parseNumber(p.value(opt)),
               o2 = sim::parseNumber(p.value(opt2)), aw = sim::parseNumber(p.value(aword));
    if (!m || !o1 || !o2 || !aw)
        return fail("bad --model, --opt, --opt2 or --aword value");
    o.defaults.model = *m;
    o.defaults.opt = *o1;
    o.defaults.opt2 = *o2;
    o.defaults.aword = *aw;
    if (!sim::parseHex4(p.value(startupCode).toLatin1()) || !sim::parseHex4(p.value(clearCode).toLatin1()))
        return fail("guard codes are four upper-case hex digits");
    o.defaults.startupCode = p.value(startupCode).toLatin1();
    o.defaults.clearCode = p.value(clearCode).toLatin1();
    bool ok = false;
    o.defaults.atSeconds = p.value(atTime).toDouble(&ok);
    if (!ok || o.defaults.atSeconds < 0)
        return fail("bad --at-time");
    o.defaults.still = p.isSet(still);
    o.timing.baud = p.value(baud).toInt();
    if (o.timing.baud != 9600 && o.timing.baud != 19200)
        return fail("--baud is 9600 or 19200");
    o.timing.pace = p.isSet(pace);
    o.timing.turnaroundMs = p.value(turnaround).toInt(&ok);
    if (!ok || o.timing.turnaroundMs < 0)
        return fail("bad --turnaround");
    o.matchBaud = p.isSet(matchBaud);
    o.linkPath = p.value(link);
    o.logPath = p.value(logFile);
    o.seed = p.value(seed).toUInt(&ok);
    if (!ok)
        return fail("bad --seed");
    o.useStdin = !p.isSet(noStdin);
    if (p.isSet(config)) {
        QFile f(p.value(config));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return fail(p.value(config) + ": " + f.errorString());
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (!line.isEmpty() && !line.startsWith('#'))
                o.startCommands << line;
        }
    }
    o.startCommands += p.values(exec);

    sim::Simulator s(o);
    QString error;
    if (!s.start(&error))
        return fail(error);
    return s.run();
}
