/*
 * Names the account that offline work belongs to and gives it a stored text and a folder name,
 * both derived from the same JSON. QueueOwner::now captures the account from memory without
 * waiting; accountOf later returns that one, or reads the session store if memory had none.
 */
#include "core/offline/queue_account.h"

#include "core/storage/session_store.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

// An absent value is stored as null, which keeps it distinct from an empty string.
json optionalJson(const std::optional<QString>& text) { return text ? json(text->toStdString()) : json(); }

// False only for a value of the wrong type; a missing or null one leaves out as it was.
bool readOptional(const json& object, const char* name, std::optional<QString>& out) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

}  // namespace

QString QueueAccount::text() const {
    // folderName hashes this text, so changing a key or the order would move accounts to other
    // folders. User "u1" alone gives {"user":"u1","tenant":null,"organisation":null}.
    const json form{{"user", userId.toStdString()}, {"tenant", optionalJson(tenantId)}, {"organisation", optionalJson(orgId)}};
    return QString::fromStdString(form.dump());
}

std::optional<QueueAccount> QueueAccount::fromText(const QString& text) {
    // With exceptions off, malformed text parses to a discarded value, which is not an object and
    // is refused below.
    const json form = json::parse(text.toStdString(), nullptr, false);
    if (!form.is_object()) return std::nullopt;
    const auto user = form.find("user");
    if (user == form.end() || !user->is_string() || user->get_ref<const std::string&>().empty()) return std::nullopt;
    QueueAccount account;
    account.userId = QString::fromStdString(user->get<std::string>());
    if (!readOptional(form, "tenant", account.tenantId) || !readOptional(form, "organisation", account.orgId))
        return std::nullopt;
    return account;
}

QString QueueAccount::folderName() const {
    // FNV-1a, 64 bits: stable across runs and builds.
    quint64 hash = 14695981039346656037ull;
    for (const char byte : text().toUtf8()) {
        // Without the cast, a negative char would be sign-extended and change the high bits too.
        hash ^= static_cast<quint8>(byte);
        hash *= 1099511628211ull;
    }
    // Padded with zeros, so the name is 16 digits long for any hash.
    return QStringLiteral("%1").arg(hash, 16, 16, QLatin1Char('0'));
}

QCoro::Task<std::optional<QueueAccount>> signedInAccount() {
    SessionStore& session = SessionStore::instance();
    const std::optional<QString> user = co_await session.readUserId();
    if (!user || user->isEmpty()) co_return std::nullopt;
    QueueAccount account;
    account.userId = *user;
    account.tenantId = co_await session.readTenantId();
    account.orgId = co_await session.readOrgId();
    co_return account;
}

QueueOwner QueueOwner::now() {
    QueueOwner owner;
    const SessionStore::MemoryCopy& memory = SessionStore::instance().memory();
    if (memory.userId && !memory.userId->isEmpty())
        owner.account = QueueAccount{*memory.userId, memory.tenantId, memory.orgId};
    return owner;
}

QCoro::Task<std::optional<QueueAccount>> accountOf(QueueOwner owner) {
    if (owner.account) co_return owner.account;
    if (!owner.session.holds()) co_return std::nullopt;
    const std::optional<QueueAccount> read = co_await signedInAccount();
    // Read after a sign-in or sign-out: it may name someone else.
    if (!owner.session.holds()) co_return std::nullopt;
    co_return read;
}
