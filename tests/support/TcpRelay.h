/*
 * Sits between tests and a real server on loopback and forwards bytes both ways, so a test can
 * make the server seem to vanish. start binds a listener and runs relay on a background thread,
 * which polls the listener and every connection pair in rounds of up to 50 ms. stop clears
 * m_running, joins the thread (which closes every pair it holds) and then closes the listener.
 * Clients are given port(), not the real server's port.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

// A server as the network shows it, that can be taken away and brought back: it passes every
// connection on its local port through to the real server, and while stopped it refuses new
// connections and cuts the open ones.
class TcpRelay {
public:
    explicit TcpRelay(int targetPort) : m_target(targetPort) { start(); }
    ~TcpRelay() { stop(); }
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int port() const { return m_port; }

    void start()
    {
        if (m_thread.joinable())
            return;
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The first start binds port 0, so the system picks a port. Later starts bind that same
        // port again, so clients reconnect to the address they already have.
        sockaddr_in address = loopback(m_port);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_listener, 16);
        // m_running is set before the thread starts, so relay does not exit at once.
        m_running = true;
        m_thread = std::thread([this] { relay(); });
    }

    void stop()
    {
        if (!m_thread.joinable())
            return;
        m_running = false;
        // Joining before closing the listener keeps relay from polling a closed descriptor. The
        // thread notices m_running within one 50 ms poll.
        m_thread.join();
        ::close(m_listener);
    }

private:
    static sockaddr_in loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void relay()
    {
        std::vector<std::pair<int, int>> pairs; // (client, server)
        while (m_running) {
            std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
            for (const auto& [client, server] : pairs) {
                watched.push_back({client, POLLIN, 0});
                watched.push_back({server, POLLIN, 0});
            }
            // The 50 ms timeout bounds how long stop waits. A timeout or an error skips the round
            // and leaves pairs unchanged.
            if (::poll(watched.data(), watched.size(), 50) <= 0)
                continue;
            // The pairs polled this round; a connection taken now is polled from the next.
            std::vector<std::pair<int, int>> open;
            for (size_t i = 0; i < pairs.size(); ++i) {
                const auto [client, server] = pairs[i];
                // Slot 0 is the listener, so pair i sits at slots 1 + 2i and 2 + 2i; the second
                // pair, for example, uses slots 3 and 4. The server side is passed only while the
                // client side is still alive.
                const bool alive = pass(watched[1 + 2 * i], client, server) && pass(watched[2 + 2 * i], server, client);
                if (alive) {
                    open.emplace_back(client, server);
                } else {
                    ::close(client);
                    ::close(server);
                }
            }
            if (watched[0].revents & POLLIN) {
                const int client = ::accept(m_listener, nullptr, nullptr);
                const int server = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in target = loopback(m_target);
                // Each new client gets its own connection to the target. If that connect fails,
                // the client is closed at once.
                if (::connect(server, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
                    open.emplace_back(client, server);
                } else {
                    ::close(client);
                    ::close(server);
                }
            }
            pairs = std::move(open);
        }
        for (const auto& [client, server] : pairs) {
            ::close(client);
            ::close(server);
        }
    }

    static bool pass(const pollfd& from, int source, int sink)
    {
        // No event on this side means nothing to pass, so the pair stays alive.
        if (!(from.revents & (POLLIN | POLLHUP | POLLERR)))
            return true;
        char buffer[16384];
        // Hang-ups and errors are read as well, so a closed side gives 0 or -1 here and the pair
        // is dropped.
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        // write may take only part of the buffer, so the loop repeats until every byte read has
        // gone to the other side.
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(sink, buffer + written, static_cast<size_t>(got - written));
            if (put <= 0)
                return false;
            written += put;
        }
        return true;
    }

    int m_target;
    int m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};
