#pragma once

#include <atomic>
#include <functional>
#include <memory>

// A controller that can be retired: once its last screen has let go, an operation still running finishes but
// publishes and reports nothing. Controllers of screen-bound entries derive from it and check isRetired()
// before they publish or call reportError.
class Retirable {
public:
    void retire() { m_retired.store(true); }
    bool isRetired() const { return m_retired.load(); }

private:
    std::atomic<bool> m_retired{false};
};

// The entry of a screen-bound holder: the first read makes the controller (the factory starts the loads its
// screens expect), every read while any screen still holds a pointer gives the same one, and when the last
// screen lets go the controller is retired and the next read makes a new one. Operations that keep their
// controller alive through shared_from_this do not keep it from retiring: only the pointers handed out here
// count as screens.
//   std::shared_ptr<FeedController> feedEntry() {
//       static DisposableEntry<FeedController> entry([] { return createFeedController(); });
//       return entry.acquire();
//   }
// The controller behind a screen's pointer, for a running operation or a sheet: it keeps the controller alive
// but does not count as a screen, so the holder still retires when its last screen closes and the reply of
// the operation then publishes nothing. Hand this, never a copy of the screen's pointer, to a coroutine or a
// sheet.
template <class T>
std::shared_ptr<T> operationRef(const std::shared_ptr<T>& screenPointer) {
    if (!screenPointer) return nullptr;
    return std::static_pointer_cast<T>(screenPointer->shared_from_this());
}

template <class T>
class DisposableEntry {
public:
    using Factory = std::function<std::shared_ptr<T>()>;

    explicit DisposableEntry(Factory make) : m_make(std::move(make)) {}
    DisposableEntry(const DisposableEntry&) = delete;
    DisposableEntry& operator=(const DisposableEntry&) = delete;

    std::shared_ptr<T> acquire() {
        std::shared_ptr<Lease> lease = m_lease.lock();
        if (!lease) {
            lease = std::make_shared<Lease>(m_make());
            m_lease = lease;
        }
        // Aliasing pointer: it shares the lease's count, not the controller's own.
        return std::shared_ptr<T>(lease, lease->controller.get());
    }

    // True while some screen holds the current controller.
    bool isLive() const { return !m_lease.expired(); }

    // The controller the screens share now, without making one.
    std::shared_ptr<T> peek() const {
        std::shared_ptr<Lease> lease = m_lease.lock();
        return lease ? std::shared_ptr<T>(lease, lease->controller.get()) : nullptr;
    }

private:
    struct Lease {
        explicit Lease(std::shared_ptr<T> c) : controller(std::move(c)) {}
        ~Lease() {
            if constexpr (std::is_base_of_v<Retirable, T>) {
                if (controller) controller->retire();
            }
        }
        std::shared_ptr<T> controller;
    };

    Factory m_make;
    std::weak_ptr<Lease> m_lease;
};
