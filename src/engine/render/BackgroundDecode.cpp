#include "engine/render/BackgroundDecode.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace engine::backgrounddecode {
namespace {

class Job {
  public:
    explicit Job(Decode decode) : _decode(std::move(decode)) {}
    ~Job() {
        if (_result) SDL_FreeSurface(_result);
    }
    // Runs the decode unless someone else has taken it; true if this call ran it.
    bool run() {
        Decode decode;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_state != State::Queued) return false;
            _state = State::Running;
            decode = std::move(_decode);
        }
        SDL_Surface* result = decode ? decode() : nullptr;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _result = result;
            _state = State::Done;
        }
        _done.notify_all();
        return true;
    }
    SDL_Surface* take() {
        run(); // on the spot if still queued
        std::unique_lock<std::mutex> lock(_mutex);
        _done.wait(lock, [this] { return _state == State::Done; });
        SDL_Surface* result = _result;
        _result = nullptr;
        return result;
    }
    void wait() {
        std::unique_lock<std::mutex> lock(_mutex);
        _done.wait(lock, [this] { return _state == State::Done; });
    }

  private:
    enum class State { Queued, Running, Done };
    std::mutex _mutex;
    std::condition_variable _done;
    State _state = State::Queued;
    Decode _decode;
    SDL_Surface* _result = nullptr;
};

int workersWanted() {
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    int cores = int(std::thread::hardware_concurrency());
#ifdef __linux__
    // The cores this process may run on, which a pinned run has fewer of.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
    // The main thread keeps one core; a few workers decode a level's pictures in time.
    return std::clamp(cores - 1, 0, 3);
#endif
}

class Pool {
  public:
    static Pool& get() {
        // Never destroyed: its workers wait on it until the process ends.
        static Pool* pool = made = new Pool();
        return *pool;
    }
    // The pool if a decode ever started it: a frame asking whether anything is pending must
    // not start worker threads in a run that decodes nothing in the background (headless).
    static Pool* ifMade() { return made.load(); }
    int workers() const { return _workers; }
    void push(std::shared_ptr<Job> job) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _queue.push_back(std::move(job));
            ++_pending;
        }
        _wake.notify_one();
    }
    // The next queued job, or null when the queue is empty.
    std::shared_ptr<Job> pop() {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_queue.empty()) return nullptr;
        std::shared_ptr<Job> job = std::move(_queue.front());
        _queue.pop_front();
        return job;
    }
    void finished() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            --_pending;
        }
        _idle.notify_all();
    }
    void finishAll() {
        if (_pending.load() == 0) return;
        while (std::shared_ptr<Job> job = pop()) {
            job->run();
            finished();
        }
        std::unique_lock<std::mutex> lock(_mutex);
        _idle.wait(lock, [this] { return _pending.load() == 0; });
    }
    int pending() const { return _pending.load(); }

  private:
    Pool() : _workers(workersWanted()) {
        for (int i = 0; i < _workers; ++i) {
            // SDL threads, so that SDL's per-thread data (its error text) is theirs.
            SDL_Thread* t = SDL_CreateThread(
                [](void* self) {
                    static_cast<Pool*>(self)->work();
                    return 0;
                },
                "picture-decode", this);
            if (!t) {
                _workers = i;
                break;
            }
            SDL_DetachThread(t);
        }
    }
    void work() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock<std::mutex> lock(_mutex);
                _wake.wait(lock, [this] { return !_queue.empty(); });
                job = std::move(_queue.front());
                _queue.pop_front();
            }
            job->run();
            finished();
        }
    }

    static inline std::atomic<Pool*> made{nullptr};
    int _workers = 0;
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<std::shared_ptr<Job>> _queue;
    std::atomic<int> _pending{0};
};

} // namespace

Decode start(Decode decode) {
    auto job = std::make_shared<Job>(std::move(decode));
    Pool& pool = Pool::get();
    if (pool.workers() > 0) {
        pool.push(job);
    } else {
        job->run();
    }
    return [job] { return job->take(); };
}

void finishAll() {
    if (Pool* pool = Pool::ifMade()) pool->finishAll();
}

int pending() {
    Pool* pool = Pool::ifMade();
    return pool ? pool->pending() : 0;
}

int workers() {
    return Pool::get().workers();
}

} // namespace engine::backgrounddecode
