#pragma once
// Runs the program's logger into a temporary folder for one test and reads its
// lines back as "unit.method;text".

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "LogWriter.h"

class LogCapture {
public:
    LogCapture()
    {
        LogSettings settings;
        settings.Name = "logtest";
        settings.Version = "1.0.0.1";
        settings.LogFolder = dir_.path().toStdString();
        settings.SenderErrorFolder = dir_.path().toStdString();
        StartLogging(settings);
    }
    ~LogCapture() { StopLogging(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Stops the logger and returns the lines of one unit ("TAWS3Client").
    std::vector<std::string> Lines(const std::string& unit)
    {
        std::vector<std::string> out;
        for (std::string& l : Lines())
            if (l.rfind(unit + ".", 0) == 0) out.push_back(std::move(l));
        return out;
    }

    // Stops the logger and returns what it wrote, start and stop lines included.
    std::vector<std::string> Lines()
    {
        StopLogging();
        QFile f(dir_.path() + "/logtest.txt");
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = f.readAll();
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        std::vector<std::string> out;
        for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(';');
            if (fields.size() >= 5)
                out.push_back((fields[3] + ";" + fields.mid(4, fields.size() - 5).join(';')).toStdString());
        }
        return out;
    }

private:
    QTemporaryDir dir_;
};
