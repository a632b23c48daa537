#pragma once
// What every dialog suite needs: a model, a settings store in a temporary folder, scripted
// message boxes and a beep counter.
#include "core/Model.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringTable.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

struct DialogTestKit {
    QTemporaryDir dir;
    Model m;
    std::unique_ptr<platform::Settings> settings;
    platform::ScriptedMessages msgs;
    int beeps = 0;

    DialogTestKit()
    {
        settings = std::make_unique<platform::Settings>(dir.filePath(QStringLiteral("store.ini")));
        platform::setMessages(&msgs);
        platform::setBeepHook([this] { ++beeps; });
        m.Com_state = Com_poll; // the scheduler is polling: a post fills the slot
    }
    ~DialogTestKit()
    {
        platform::setBeepHook({});
        platform::setMessages(nullptr);
    }
    // Puts the dialogs on a store that cannot be written (its folder is a plain file) and
    // returns the message that says so: the file and the system's reason.
    QString storeCannotBeWritten()
    {
        QFile plain(dir.filePath(QStringLiteral("plain")));
        if (!plain.open(QIODevice::WriteOnly))
            return QStringLiteral("<no plain file>");
        settings = std::make_unique<platform::Settings>(dir.filePath(QStringLiteral("plain/store.ini")));
        return LoadResString(901) + QLatin1Char('\n') + QDir::toNativeSeparators(settings->fileName())
               + QStringLiteral("\nNot a directory");
    }
    // Ids of the messages shown so far, by their text in the current table.
    QList<int> messageIds(std::initializer_list<int> known) const
    {
        QList<int> ids;
        for (const QString &t : msgs.texts) {
            int id = -1;
            for (int k : known)
                if (LoadResString(k) == t)
                    id = k;
            ids << id;
        }
        return ids;
    }
};
