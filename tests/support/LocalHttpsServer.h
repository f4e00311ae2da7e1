#pragma once
// A local HTTPS server for tests of the program's web requests: Python's
// http.server on 127.0.0.1 at a free port, behind a self-signed certificate
// for 127.0.0.1 that openssl makes in a temporary folder. It records every
// POST (path, content type and the body's bytes) and answers with the status
// written by SetStatus (200 by default) and a small JSON body, or with the
// answer that SetAnswer chooses (a huge, deeply nested or non-JSON body, or
// none at all). Requests are served on threads of their own, so one that is
// never answered holds up no other.
//
//     LocalHttpsServer server;             // starts; Ok() tells whether it runs
//     endpoint.BaseUrl = server.BaseUrl();  // "https://127.0.0.1:<port>"
//     endpoint.CaFile = server.CertFile();  // trust exactly this certificate
//     ... auto requests = server.Requests();
// The server is stopped when the object goes.

#include <QByteArray>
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
        // Waits for the port file; the count only ends a run whose server never comes up,
        // and a busy machine takes more time per look, not fewer looks.
        for (int look = 0; look < 6000; ++look) {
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

    enum class Answer {
        Json,   // a small JSON body
        Huge,   // 64 MB of one JSON string, sent until the client stops reading
        Deep,   // 80 KB of arrays nested 40,000 deep
        Text,   // an HTML page, not JSON
        Stall,  // the status line and headers, a few bytes of the body, then nothing
        Silent, // no answer at all; the connection is held until the client closes it
    };
    void SetAnswer(Answer answer) const
    {
        static const char* const names[] = {"json", "huge", "deep", "text", "stall", "silent"};
        QFile f(File("answer"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(names[static_cast<int>(answer)]);
    }

private:
    QString File(const char* name) const { return QString::fromStdString(folder_.Str()) + QString::fromLatin1(name); }

    bool MakeCertificate() const
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                       File("key.pem"), "-out", CertFile(), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=IP:127.0.0.1"});
        return openssl.waitForFinished(120000) && openssl.exitStatus() == QProcess::NormalExit &&
               openssl.exitCode() == 0 && QFile::exists(CertFile());
    }

    void WriteScript() const
    {
        QFile f(File("server.py"));
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(R"PY(import http.server, json, os, ssl, sys, threading

cert, key, port_file, log_file, status_file = sys.argv[1:6]
answer_file = os.path.join(os.path.dirname(status_file), "answer")
log_lock = threading.Lock()


def read_setting(path, default):
    try:
        with open(path) as f:
            return f.read().strip() or default
    except OSError:
        return default


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with log_lock, open(log_file, "a") as log:
            log.write(json.dumps({"path": self.path, "type": self.headers.get("Content-Type"),
                                  "body": body.hex()}) + "\n")
        try:
            status = int(read_setting(status_file, "200"))
        except ValueError:
            status = 200
        kind = read_setting(answer_file, "json")
        try:
            self.answer(status, kind)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass  # the client stopped reading
        self.close_connection = True

    def wait_for_client_to_close(self):
        try:
            while self.rfile.read(1):
                pass
        except (OSError, ssl.SSLError):
            pass

    def answer(self, status, kind):
        if kind == "silent":
            self.wait_for_client_to_close()
            return
        if kind == "huge":
            size = 64 << 20
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            chunk = b"x" * 65536
            self.wfile.write(b'"')
            for _ in range((size - 2) // len(chunk)):
                self.wfile.write(chunk)
            self.wfile.write(b"x" * ((size - 2) % len(chunk)) + b'"')
            return
        if kind == "stall":
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b'{"success":')
            self.wfile.flush()
            self.wait_for_client_to_close()
            return
        if kind == "deep":
            answer, content_type = b"[" * 40000 + b"]" * 40000, "application/json"
        elif kind == "text":
            answer, content_type = "<html><body>Bakımdayız</body></html>".encode(), "text/html"
        else:
            answer = json.dumps({"success": status == 200, "result": None}).encode()
            content_type = "application/json"
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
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
