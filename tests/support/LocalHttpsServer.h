#pragma once
// A local HTTPS server for tests of the program's web requests: Python's
// http.server on 127.0.0.1 at a free port, behind a self-signed certificate
// for 127.0.0.1 that openssl makes in a temporary folder. It records every
// POST (path, content type and the body's bytes) and answers with the status
// written by SetStatus (200 by default) and a small JSON body.
//
//     LocalHttpsServer server;             // starts; Ok() tells whether it runs
//     endpoint.BaseUrl = server.BaseUrl();  // "https://127.0.0.1:<port>"
//     endpoint.CaFile = server.CertFile();  // trust exactly this certificate
//     ... auto requests = server.Requests();
// The server is stopped when the object goes.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QThread>

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"

class LocalHttpsServer {
public:
    struct Request {
        QString Path;
        QString ContentType;
        QByteArray Body;
    };

    LocalHttpsServer()
    {
        WriteScript();
        if (!MakeCertificate()) {
            error_ = "openssl could not make a certificate";
            return;
        }
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_->start(QStringLiteral("python3"), {File("server.py"), CertFile(), File("key.pem"), File("port"),
                                                    File("requests"), File("status")});
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            QFile f(File("port"));
            if (f.open(QIODevice::ReadOnly)) {
                port_ = f.readAll().trimmed().toInt();
                if (port_ > 0) return;
            }
            if (process_->state() == QProcess::NotRunning) break;
            QThread::msleep(20);
        }
        error_ = "the server did not start";
    }

    ~LocalHttpsServer()
    {
        if (process_ && process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }

    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    bool Ok() const { return port_ > 0; }
    const std::string& Error() const { return error_; }
    QString BaseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(port_); }
    QString CertFile() const { return File("cert.pem"); }

    void SetStatus(int status) const
    {
        QFile f(File("status"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QByteArray::number(status));
    }

    std::vector<Request> Requests() const
    {
        std::vector<Request> out;
        QFile f(File("requests"));
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            out.push_back({o.value("path").toString(), o.value("type").toString(),
                           QByteArray::fromHex(o.value("body").toString().toLatin1())});
        }
        return out;
    }

    void ClearRequests() const { QFile::remove(File("requests")); }

private:
    QString File(const char* name) const { return QString::fromStdString(folder_.Str()) + QString::fromLatin1(name); }

    bool MakeCertificate() const
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                       File("key.pem"), "-out", CertFile(), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=IP:127.0.0.1"});
        return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
               openssl.exitCode() == 0 && QFile::exists(CertFile());
    }

    void WriteScript() const
    {
        QFile f(File("server.py"));
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(R"PY(import http.server, json, os, ssl, sys

cert, key, port_file, log_file, status_file = sys.argv[1:6]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with open(log_file, "a") as log:
            log.write(json.dumps({"path": self.path, "type": self.headers.get("Content-Type"),
                                  "body": body.hex()}) + "\n")
        try:
            with open(status_file) as f:
                status = int(f.read().strip())
        except (OSError, ValueError):
            status = 200
        answer = json.dumps({"success": status == 200, "result": None}).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
)PY");
    }

    TempFolder folder_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    std::string error_;
};
