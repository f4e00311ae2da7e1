#include "StoreWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "AWS3Client.h"

namespace {

constexpr int ProgressIntervalMs = 100;

// The clients whose work runs, innermost last; touched on the application's thread only.
std::vector<TAWS3Client*>& Running()
{
    static std::vector<TAWS3Client*> running;
    return running;
}

} // namespace

bool StoreWorkRunning() { return !Running().empty(); }

void EndStoreWork()
{
    for (TAWS3Client* client : Running()) client->Abort();
}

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
    Running().push_back(&client);
    worker->start();
    // The worker's end is a queued signal, so it cannot be missed before the loop runs.
    loop.exec();
    // The loop also ends when the program does: the transfer must not outlive it.
    if (!worker->isFinished()) client.Abort();
    worker->wait();
    auto& running = Running();
    if (const auto at = std::find(running.rbegin(), running.rend(), &client); at != running.rend())
        running.erase(std::next(at).base());
    progress.stop();
    if (view != nullptr) view->StoreWorkEnded();
    if (error) std::rethrow_exception(error);
    return result;
}
