#include "StoreWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

#include "AWS3Client.h"

namespace {

constexpr int ProgressIntervalMs = 100;

} // namespace

bool RunStoreWork(TAWS3Client& client, TStoreWorkView* view, const std::function<bool()>& work)
{
    client.ResetCancel();
    const QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread()) return work();

    bool result = false;
    std::exception_ptr error;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            result = work();
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer progress;
    progress.setInterval(ProgressIntervalMs);
    QObject::connect(&progress, &QTimer::timeout, &loop, [&] {
        if (view != nullptr) view->StoreWorkProgress(client.ProgressDone(), client.ProgressTotal());
    });
    if (view != nullptr) view->StoreWorkStarted();
    progress.start();
    worker->start();
    // The worker's end is a queued signal, so it cannot be missed before the loop runs.
    loop.exec();
    worker->wait();
    progress.stop();
    if (view != nullptr) view->StoreWorkEnded();
    if (error) std::rethrow_exception(error);
    return result;
}
