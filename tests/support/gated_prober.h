#pragma once
// A stand-in for the encoder helper whose descriptions wait for the test. "-i FILE"
// is described by the real helper once the file "NAME.go" (NAME: FILE's name) exists
// in the gate folder; several files at once get no answer, so the window has them
// described one by one. Any other command line (a conversion) goes straight to the
// real helper. The window is given the script with setEncoderProgram().
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

class GatedProber
{
public:
    GatedProber(const QString &folder, const QString &realHelper)
        : script(folder + QStringLiteral("/gated-prober")), gates(folder + QStringLiteral("/gates"))
    {
        QDir().mkpath(gates);
        QFile file(script);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QStringLiteral("#!/bin/sh\n"
                                  "case \" $* \" in *\" -y \"*) exec '%1' \"$@\" ;; esac\n"
                                  "[ $# -eq 2 ] || exit 0\n"
                                  "gate='%2'/\"$(basename \"$2\")\".go\n"
                                  "i=0\n"
                                  "while [ ! -e \"$gate\" ] && [ $i -lt 1200 ]; do\n"
                                  "    sleep 0.05; i=$((i + 1))\n"
                                  "done\n"
                                  "exec '%1' \"$@\"\n")
                       .arg(realHelper, gates)
                       .toLocal8Bit());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString program() const { return script; }
    // Lets the description of the file of that name go ahead.
    void release(const QString &path) const
    {
        QFile gate(gates + QLatin1Char('/') + QFileInfo(path).fileName() + QStringLiteral(".go"));
        gate.open(QIODevice::WriteOnly);
    }

private:
    QString script;
    QString gates;
};
