#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>

// The process-wide registry of lazily created singletons, keyed by type. An entry is registered once and never
// removed; its instance is created on the first `get` and then handed out for the rest of the run.
class ServiceLocator {
public:
    static ServiceLocator& instance();

    template <class T>
    void registerLazy(std::function<std::shared_ptr<T>()> factory) {
        const std::type_index key(typeid(T));
        if (m_entries.count(key)) throw std::logic_error(std::string("service registered twice: ") + typeid(T).name());
        Entry entry;
        entry.factory = [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); };
        m_entries.emplace(key, std::move(entry));
    }

    template <class T>
    std::shared_ptr<T> get() {
        const auto it = m_entries.find(std::type_index(typeid(T)));
        if (it == m_entries.end()) throw std::logic_error(std::string("service not registered: ") + typeid(T).name());
        if (!it->second.instance) {
            // The factory may ask the registry for other services, so it runs before the instance is stored.
            auto made = it->second.factory();
            m_entries.find(std::type_index(typeid(T)))->second.instance = std::move(made);
        }
        return std::static_pointer_cast<T>(m_entries.find(std::type_index(typeid(T)))->second.instance);
    }

    template <class T>
    bool isRegistered() const {
        return m_entries.count(std::type_index(typeid(T))) > 0;
    }

    // Whether the instance of T exists already (a `get` has made it).
    template <class T>
    bool isCreated() const {
        const auto it = m_entries.find(std::type_index(typeid(T)));
        return it != m_entries.end() && it->second.instance != nullptr;
    }

    // Tests start each case from an empty registry; the application never calls this.
    void resetForTesting() { m_entries.clear(); }

private:
    struct Entry {
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
    };
    std::map<std::type_index, Entry> m_entries;
};
