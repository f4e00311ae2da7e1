#pragma once
// The object store of the tests: s3rver (tests/package.json, installed by
// scripts/setup.sh) started through tests/s3rver-sigv4.js on 127.0.0.1 on a
// free port, with its data in a temporary folder and the buckets given. Every
// request must carry a valid SigV4 signature of the key pair S3RVER / S3RVER.
// Stopped when the object goes.

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AWS3Settings.h"

#ifndef PELORIN_TESTS_DIR
#error "PELORIN_TESTS_DIR must name the tests folder"
#endif

class S3rverProcess {
public:
    // Starts the store; Error() says why when it did not start.
    explicit S3rverProcess(const QStringList& buckets)
    {
        const QString script = QString(PELORIN_TESTS_DIR) + "/s3rver-sigv4.js";
        if (!QFile::exists(QString(PELORIN_TESTS_DIR) + "/node_modules/s3rver/package.json")) {
            error_ = "s3rver is not installed: run scripts/setup.sh (it runs npm ci in tests/)";
            return;
        }
        // s3rver makes its listing continuation tokens with DES, which OpenSSL 3 keeps in its legacy provider.
        QStringList args{"--openssl-legacy-provider", script, dir_.path()};
        args << buckets;
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("node", args);
        if (!process_.waitForStarted(10000)) {
            error_ = "node could not be started (install Debian's nodejs: scripts/setup.sh)";
            return;
        }
        const QRegularExpression listening(R"(listening on [0-9.]+:(\d+))");
        QString seen;
        while (port_ == 0 && process_.waitForReadyRead(60000)) {
            seen += QString::fromUtf8(process_.readAll());
            if (const auto m = listening.match(seen); m.hasMatch()) port_ = m.captured(1).toInt();
        }
        if (port_ == 0) error_ = ("s3rver did not start: " + seen).toStdString();
    }
    ~S3rverProcess()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }
    S3rverProcess(const S3rverProcess&) = delete;
    S3rverProcess& operator=(const S3rverProcess&) = delete;

    bool Running() const { return port_ != 0; }
    const std::string& Error() const { return error_; }
    int Port() const { return port_; }

    // Settings for this store: path-style addressing, the store's key pair.
    TAWS3Settings Settings(const std::string& backupBucket = "backups",
                           const std::string& updateBucket = "updates") const
    {
        TAWS3Settings s;
        s.Endpoint = "http://127.0.0.1:" + std::to_string(port_);
        s.Region = "us-east-1";
        s.PathStyle = true;
        s.BackupBucket = backupBucket;
        s.UpdateBucket = updateBucket;
        s.AccessKeyId = "S3RVER";
        s.SecretAccessKey = "S3RVER";
        s.ConnectTimeoutSeconds = 5;
        s.TotalTimeoutSeconds = 30;
        return s;
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    std::string error_;
};

// One store for every test of a suite: SetUpTestSuite starts it, TearDownTestSuite stops it.
class S3rverSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { store = std::make_unique<S3rverProcess>(QStringList{"backups", "updates"}); }
    static void TearDownTestSuite() { store.reset(); }
    void SetUp() override { ASSERT_TRUE(store && store->Running()) << (store ? store->Error() : "no store"); }

    static inline std::unique_ptr<S3rverProcess> store;
};
