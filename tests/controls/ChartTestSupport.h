#pragma once
// Shared set-up of the chart suites: a model, a settings store in a temporary file, a
// scripted message service, a beep counter and a fresh program folder without chart files.
#include "controls/chart/ChartFiles.h"
#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "platform/AppIdentity.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "tests/support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>

struct ChartRig {
    QTemporaryDir tmp;
    Model model;
    std::unique_ptr<platform::Settings> settings;
    platform::ScriptedMessages msgs;
    int beeps = 0;
    std::unique_ptr<Varkel_ChartCtl> chart;

    ChartRig()
    {
        platform::initApplicationIdentity();
        for (const char *f : {"PVCHART1.DAT", "SVCHART2.DAT"}) {
            const QString p = QDir(platform::programFolder()).filePath(QString::fromLatin1(f));
            QFileInfo fi(p);
            if (fi.isDir())
                QDir(p).removeRecursively();
            else
                QFile::remove(p);
        }
        settings = std::make_unique<platform::Settings>(tmp.filePath(QStringLiteral("store.ini")));
        platform::setMessages(&msgs);
        platform::setBeepHook([this] { ++beeps; });
        chart = std::make_unique<Varkel_ChartCtl>(model, *settings);
    }
    ~ChartRig()
    {
        chart.reset();
        platform::setMessages(nullptr);
        platform::setBeepHook(nullptr);
    }

    // The host's start: empty property store, then the chart files.
    void start();

    // The messages shown so far, those put off until the event loop (showLater) included.
    const QStringList &messages()
    {
        QCoreApplication::sendPostedEvents();
        return msgs.texts;
    }

    static QString filePath(const char *name)
    {
        return QDir(platform::programFolder()).filePath(QString::fromLatin1(name));
    }
    static QByteArray fileBytes(const char *name)
    {
        QFile f(filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const char *name, const QByteArray &b)
    {
        QFile f(filePath(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(b);
    }
};

// Record helpers written out by hand for the expected bytes.
inline void putLongLE(QByteArray &b, int record, qint32 v)
{
    const int o = (record - 1) * 4;
    b[o] = char(v & 0xFF);
    b[o + 1] = char((v >> 8) & 0xFF);
    b[o + 2] = char((v >> 16) & 0xFF);
    b[o + 3] = char((v >> 24) & 0xFF);
}
inline void putIntLE(QByteArray &b, int record, qint16 v)
{
    const int o = (record - 1) * 4;
    b[o] = char(v & 0xFF);
    b[o + 1] = char((v >> 8) & 0xFF);
}
inline qint32 longAtLE(const QByteArray &b, int record)
{
    return qFromLittleEndian<qint32>(b.constData() + (record - 1) * 4);
}
inline qint16 intAtLE(const QByteArray &b, int record)
{
    return qFromLittleEndian<qint16>(b.constData() + (record - 1) * 4);
}

// The default palette as red, green, blue (written from the operators' table, not the code's).
inline qint32 paletteBgr(int ch)
{
    static const int rgb[40][3] = {{255, 0, 0},     {255, 128, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
                                   {0, 0, 255},     {255, 0, 255},   {128, 128, 128}, {192, 0, 0},     {192, 64, 0},
                                   {192, 192, 0},   {0, 192, 0},     {0, 192, 192},   {0, 0, 192},     {192, 0, 192},
                                   {64, 64, 64},    {128, 0, 0},     {128, 64, 0},    {128, 128, 0},   {0, 128, 0},
                                   {0, 128, 128},   {0, 0, 128},     {128, 0, 128},   {0, 0, 0},       {64, 0, 0},
                                   {128, 64, 64},   {64, 64, 0},     {0, 64, 0},      {0, 64, 64},     {0, 0, 64},
                                   {64, 0, 64},     {224, 224, 224}, {255, 128, 128}, {255, 192, 128}, {255, 255, 128},
                                   {128, 255, 128}, {128, 255, 255}, {128, 128, 255}, {255, 128, 255}, {192, 192, 192}};
    const int *e = rgb[ch % 40];
    return e[0] + 256 * e[1] + 65536 * e[2];
}

// A file as the program creates it, built record by record.
inline QByteArray handMadeCreation()
{
    QByteArray b(796, '\0');
    for (int r = 1; r <= 95; ++r)
        putLongLE(b, r, paletteBgr(r - 1));
    putLongLE(b, 96, 1);
    putLongLE(b, 97, 5);
    putLongLE(b, 98, 400);
    putLongLE(b, 99, 0);
    putIntLE(b, 198, 1);
    putIntLE(b, 199, 4);
    return b;
}

#include "platform/PropertyStore.h"
inline void ChartRig::start()
{
    platform::PropertyStore empty;
    chart->ReadProperties(empty);
    chart::chart_system_init(model, *chart);
}
