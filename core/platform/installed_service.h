#pragma once

#include <functional>
#include <memory>
#include <utility>

// The implementation of a platform service that the process has installed: given as it is, or as the way to make
// it, which runs on the first question (for a service whose libraries need not load before the first frame).
template <class Service>
class InstalledService {
  public:
    using Maker = std::function<std::shared_ptr<Service>()>;

    // The service, made now when it was installed as a maker; null when none is installed or the maker gave none.
    std::shared_ptr<Service> get() {
        if (!m_service && m_make) m_service = std::exchange(m_make, nullptr)();
        return m_service;
    }
    // The service if it has been made, without making it.
    const std::shared_ptr<Service>& made() const { return m_service; }

    void install(std::shared_ptr<Service> service) {
        m_make = nullptr;
        m_service = std::move(service);
    }
    void installLater(Maker make) {
        m_service.reset();
        m_make = std::move(make);
    }

  private:
    std::shared_ptr<Service> m_service;
    Maker m_make;
};
