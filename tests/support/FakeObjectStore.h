#pragma once
// A small object store for the tests of misbehaving servers: a plain socket
// server on 127.0.0.1 at a free port, serving one connection at a time and
// one request per connection (the client opens a new one for every request).
// It keeps its objects in memory and answers ListObjectsV2 listings (one
// page), GET, PUT and DELETE with path-style addressing, without checking
// signatures (the s3rver tests check those). A test puts its own answer in
// front with SetHandler: the handler gets the request and the connection and
// returns true when it has answered (or chosen not to).
//
// Every wait of the server is bounded (WaitMs) and ends early when the store
// stops, so no test can hang on it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "AWS3Settings.h"
#include "AsciiText.h"

class FakeObjectStore {
public:
    static constexpr int WaitMs = 30000; // the longest any wait of the server lasts

    struct Request {
        std::string Method;
        std::string Key;                          // decoded, without the bucket
        std::map<std::string, std::string> Query; // decoded
        std::string Body;
    };

    struct Object {
        std::string Bytes;
        std::string LastModified = "2030-01-02T03:04:05.000Z";
        long long ListedSize = -1; // the size the listing gives; -1: the real one
    };

    // One client connection.
    class Connection {
    public:
        Connection(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}
        // False when the client has gone.
        bool Send(std::string_view bytes)
        {
            while (!bytes.empty()) {
                const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                if (n <= 0) return false;
                bytes.remove_prefix(static_cast<std::size_t>(n));
            }
            return true;
        }
        // Waits until the client closes the connection; false when it did not within WaitMs.
        bool WaitUntilClosed()
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
            char buf[4096];
            while (!stop_ && std::chrono::steady_clock::now() < end) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
                if (n <= 0) return true;
            }
            return false;
        }
        // Sends chunks of bytes until the client stops reading or maxBytes have gone; the bytes sent.
        long long SendUntilRefused(long long maxBytes)
        {
            const std::string chunk(65536, 'x');
            long long sent = 0;
            while (!stop_ && sent < maxBytes) {
                pollfd p{fd_, POLLOUT, 0};
                if (::poll(&p, 1, WaitMs) <= 0) break;
                const ssize_t n = ::send(fd_, chunk.data(), chunk.size(), MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += n;
            }
            return sent;
        }

    private:
        int fd_;
        const std::atomic<bool>& stop_;
    };

    using Handler = std::function<bool(const Request&, Connection&)>;

    FakeObjectStore()
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listen_, 8) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeObjectStore()
    {
        stop_ = true;
        Release();
        if (thread_.joinable()) thread_.join();
        if (listen_ >= 0) ::close(listen_);
    }
    FakeObjectStore(const FakeObjectStore&) = delete;
    FakeObjectStore& operator=(const FakeObjectStore&) = delete;

    bool Running() const { return port_ != 0; }

    TAWS3Settings Settings(const std::string& bucket = "backups") const
    {
        TAWS3Settings s;
        s.Endpoint = "http://127.0.0.1:" + std::to_string(port_);
        s.Region = "us-east-1";
        s.PathStyle = true;
        s.BackupBucket = bucket;
        s.UpdateBucket = bucket;
        s.AccessKeyId = "FAKE";
        s.SecretAccessKey = "FAKE";
        s.ConnectTimeoutSeconds = 5;
        s.TotalTimeoutSeconds = 60;
        s.ObjectTimeoutSeconds = 60;
        return s;
    }

    void Put(const std::string& key, const Object& object)
    {
        const std::lock_guard lock(mutex_);
        objects_[key] = object;
    }
    bool Has(const std::string& key) const
    {
        const std::lock_guard lock(mutex_);
        return objects_.count(key) != 0;
    }
    void SetHandler(Handler handler)
    {
        const std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    std::vector<Request> Requests() const
    {
        const std::lock_guard lock(mutex_);
        return requests_;
    }
    // Requests of one method; for "LIST" the listings, for "GET" the object reads.
    int Count(const std::string& method) const
    {
        int n = 0;
        for (const Request& r : Requests()) n += Kind(r) == method ? 1 : 0;
        return n;
    }
    static std::string Kind(const Request& r)
    {
        return r.Method == "GET" && r.Query.count("list-type") != 0 ? std::string("LIST") : r.Method;
    }

    // Waits until n connections have been served to the end (the handler has returned);
    // false when WaitMs passed first.
    bool WaitServed(std::size_t n)
    {
        std::unique_lock lock(mutex_);
        return gate_.wait_for(lock, std::chrono::milliseconds(WaitMs), [&] { return served_ >= n || stop_; });
    }

    // A gate that a handler may wait at until the test opens it (or the store stops).
    void Release()
    {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        gate_.notify_all();
    }
    // True when the gate was opened; false when WaitMs passed first.
    bool WaitForRelease()
    {
        std::unique_lock lock(mutex_);
        return gate_.wait_for(lock, std::chrono::milliseconds(WaitMs), [this] { return released_; });
    }

    static std::string Answer(int code, const std::string& phrase, const std::string& body,
                              const std::string& headers = {})
    {
        return "HTTP/1.1 " + std::to_string(code) + " " + phrase +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" +
               body;
    }
    static std::string ListingXml(const std::vector<std::pair<std::string, Object>>& objects, bool truncated = false,
                                  const std::string& token = {})
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ListBucketResult "
                          "xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\"><Name>backups</Name>";
        for (const auto& [key, o] : objects)
            xml += "<Contents><Key>" + key + "</Key><LastModified>" + o.LastModified + "</LastModified><ETag>\"" +
                   std::to_string(std::hash<std::string>{}(o.Bytes)) + "\"</ETag><Size>" +
                   std::to_string(o.ListedSize >= 0 ? o.ListedSize : static_cast<long long>(o.Bytes.size())) +
                   "</Size></Contents>";
        xml += std::string("<IsTruncated>") + (truncated ? "true" : "false") + "</IsTruncated>";
        if (!token.empty()) xml += "<NextContinuationToken>" + token + "</NextContinuationToken>";
        return xml + "</ListBucketResult>";
    }

private:
    static std::string Decode(std::string_view s)
    {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                out += s[i] == '+' ? ' ' : s[i];
            }
        }
        return out;
    }

    void Serve()
    {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            Handle(fd);
            ::close(fd);
            {
                const std::lock_guard lock(mutex_);
                ++served_;
            }
            gate_.notify_all();
        }
    }

    bool ReadRequest(int fd, Request& r)
    {
        std::string data;
        std::size_t headEnd = std::string::npos;
        char buf[65536];
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
        long long want = -1;
        while (!stop_ && std::chrono::steady_clock::now() < end) {
            if (headEnd != std::string::npos && static_cast<long long>(data.size() - headEnd) >= want) break;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<std::size_t>(n));
            if (headEnd == std::string::npos) {
                const auto at = data.find("\r\n\r\n");
                if (at == std::string::npos) continue;
                headEnd = at + 4;
                want = 0;
                const std::string head = AsciiLowerText(data.substr(0, at));
                if (const auto cl = head.find("content-length:"); cl != std::string::npos)
                    want = std::stoll(head.substr(cl + 15));
            }
        }
        if (headEnd == std::string::npos) return false;
        const std::string line = data.substr(0, data.find("\r\n"));
        const auto sp1 = line.find(' ');
        const auto sp2 = line.find(' ', sp1 + 1);
        r.Method = line.substr(0, sp1);
        std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
        std::string query;
        if (const auto q = target.find('?'); q != std::string::npos) {
            query = target.substr(q + 1);
            target.resize(q);
        }
        const std::string path = Decode(target); // "/bucket/key"
        const auto slash = path.find('/', 1);
        r.Key = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        std::size_t pos = 0;
        while (pos < query.size()) {
            auto amp = query.find('&', pos);
            if (amp == std::string::npos) amp = query.size();
            const std::string pair = query.substr(pos, amp - pos);
            const auto eq = pair.find('=');
            r.Query[Decode(pair.substr(0, eq))] = eq == std::string::npos ? std::string() : Decode(pair.substr(eq + 1));
            pos = amp + 1;
        }
        r.Body = data.substr(headEnd);
        return true;
    }

    void Handle(int fd)
    {
        Request r;
        if (!ReadRequest(fd, r)) return;
        Handler handler;
        {
            const std::lock_guard lock(mutex_);
            requests_.push_back(r);
            handler = handler_;
        }
        Connection c(fd, stop_);
        if (handler && handler(r, c)) return;
        c.Send(Usual(r));
    }

    std::string Usual(const Request& r)
    {
        const std::lock_guard lock(mutex_);
        if (Kind(r) == "LIST") {
            const std::string prefix = r.Query.count("prefix") != 0 ? r.Query.at("prefix") : std::string();
            std::vector<std::pair<std::string, Object>> found;
            for (const auto& [k, o] : objects_)
                if (k.rfind(prefix, 0) == 0) found.emplace_back(k, o);
            return Answer(200, "OK", ListingXml(found), "Content-Type: application/xml\r\n");
        }
        if (r.Method == "GET") {
            const auto it = objects_.find(r.Key);
            if (it == objects_.end()) return Answer(404, "Not Found", "<Error><Code>NoSuchKey</Code></Error>");
            return Answer(200, "OK", it->second.Bytes);
        }
        if (r.Method == "PUT") {
            objects_[r.Key].Bytes = r.Body;
            return Answer(200, "OK", "");
        }
        if (r.Method == "DELETE") {
            objects_.erase(r.Key);
            return Answer(204, "No Content", "");
        }
        return Answer(400, "Bad Request", "");
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable gate_;
    bool released_ = false;
    std::size_t served_ = 0;
    std::map<std::string, Object> objects_;
    std::vector<Request> requests_;
    Handler handler_;
};
