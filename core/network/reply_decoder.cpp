#include "core/network/reply_decoder.h"

#include "core/network/keyed_hash.h"

#include <QList>
#include <QStringDecoder>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace replyDecoder {

namespace {

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoded view converts lazily: only the conversion to text runs the decoder.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

using Json = nlohmann::ordered_json;

using Members = Json::object_t::Container;

// Where each key of a wide object sits: the positions of the object's own members, found by the text of the key
// they hold, so the index keeps no second copy of any key. Keyed with the process's secret, so keys a sender
// built to collide in the standard hash cost what any keys cost.
struct KeyAt {
    using is_transparent = void;
    const Members* members;
    std::size_t operator()(std::size_t position) const noexcept { return KeyedStringHash{}((*members)[position].first); }
    std::size_t operator()(std::string_view key) const noexcept { return KeyedStringHash{}(key); }
};
struct SameKey {
    using is_transparent = void;
    const Members* members;
    bool operator()(std::size_t a, std::size_t b) const noexcept { return a == b; }
    bool operator()(std::string_view key, std::size_t position) const noexcept {
        return (*members)[position].first == key;
    }
    bool operator()(std::size_t position, std::string_view key) const noexcept {
        return (*members)[position].first == key;
    }
};
using KeyIndex = std::unordered_set<std::size_t, KeyAt, SameKey>;

// Builds the ordered document as nlohmann's own DOM parser does, but finds a repeated key through a hash index
// instead of the ordered map's linear search, so one object of n keys costs n inserts, not n^2 / 2 compares.
// A repeated key keeps its first place and takes the last value, as the ordered map's operator[] does.
class OrderedDocumentBuilder : public nlohmann::json_sax<Json> {
  public:
    explicit OrderedDocumentBuilder(int maxDepth) : m_maxDepth(maxDepth) {}

    Json& document() { return m_root; }
    bool tooDeep() const { return m_tooDeep; }

    bool null() override { return place(nullptr); }
    bool boolean(bool value) override { return place(value); }
    bool number_integer(number_integer_t value) override { return place(value); }
    bool number_unsigned(number_unsigned_t value) override { return place(value); }
    bool number_float(number_float_t value, const string_t&) override { return place(value); }
    bool string(string_t& value) override { return place(std::move(value)); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(Json::value_t::object); }
    bool start_array(std::size_t) override { return open(Json::value_t::array); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        Frame& frame = m_frames.back();
        // The map's own operator[] searches by key; its vector base is indexed by position.
        auto& members = static_cast<Members&>(*frame.value->get_ptr<Json::object_t*>());
        std::size_t position = members.size();
        if (frame.index) {
            if (const auto found = frame.index->find(std::string_view(name)); found != frame.index->end())
                position = *found;
        } else {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == name) {
                    position = i;
                    break;
                }
            }
            // Past a handful of keys a linear search costs more than keeping an index.
            if (position == members.size() && members.size() + 1 >= kIndexFrom) {
                frame.index = std::make_unique<KeyIndex>(members.size() * 2 + 2, KeyAt{&members}, SameKey{&members});
                for (std::size_t i = 0; i < members.size(); ++i) frame.index->insert(i);
            }
        }
        if (position == members.size()) {
            members.emplace_back(std::move(name), nullptr);
            if (frame.index) frame.index->insert(position);
        }
        m_slot = &members[position].second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  private:
    static constexpr std::size_t kIndexFrom = 16;

    struct Frame {
        Json* value;
        std::unique_ptr<KeyIndex> index;
    };

    template <class V>
    Json* put(V&& value) {
        if (m_frames.empty()) {
            m_root = Json(std::forward<V>(value));
            return &m_root;
        }
        Json* parent = m_frames.back().value;
        if (parent->is_array()) {
            auto& elements = *parent->get_ptr<Json::array_t*>();
            elements.emplace_back(std::forward<V>(value));
            return &elements.back();
        }
        *m_slot = Json(std::forward<V>(value));
        return m_slot;
    }

    template <class V>
    bool place(V&& value) {
        put(std::forward<V>(value));
        return true;
    }

    bool open(Json::value_t type) {
        if (static_cast<int>(m_frames.size()) >= m_maxDepth) {
            m_tooDeep = true;
            return false;
        }
        m_frames.push_back(Frame{put(type), nullptr});
        return true;
    }

    bool close() {
        m_frames.pop_back();
        return true;
    }

    int m_maxDepth;
    Json m_root;
    std::vector<Frame> m_frames;
    Json* m_slot = nullptr;
    bool m_tooDeep = false;
};

std::optional<Json> parseJson(const QByteArray& bytes, QString* problem) {
    // nlohmann's reader takes a NUL for the end of the input and would give what came before it.
    if (bytes.contains('\0')) {
        *problem = QStringLiteral("The reply body holds a NUL byte.");
        return std::nullopt;
    }
    OrderedDocumentBuilder builder(maxDepth);
    const bool parsed = Json::sax_parse(bytes.begin(), bytes.end(), &builder);
    if (builder.tooDeep()) {
        *problem = QStringLiteral("The reply body is nested too deeply.");
        return std::nullopt;
    }
    if (!parsed) {
        *problem = QStringLiteral("The reply body is not valid JSON.");
        return std::nullopt;
    }
    return std::move(builder.document());
}

}  // namespace

bool isJsonContentType(const QByteArray& contentType) {
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type == "application/json" || type.endsWith("+json");
}

int nestingDepth(const QByteArray& bytes) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

DecodedBody decode(const QByteArray& bytes, const QByteArray& contentType) {
    DecodedBody out;
    const bool declaredJson = isJsonContentType(contentType);
    if (bytes.isEmpty()) {
        // A body that says it is JSON and holds nothing was cut or never sent (a broken chunked reply ends so).
        if (declaredJson) out.problem = QStringLiteral("The reply body is empty though it is declared JSON.");
        return out;
    }
    QString problem;
    // The JSON reader checks the UTF-8 of every string itself; a body it reads needs no second pass.
    if (auto parsed = parseJson(bytes, &problem)) {
        out.value = std::move(*parsed);
        return out;
    }
    if (!isUtf8(bytes)) {
        out.problem = QStringLiteral("The reply body is not UTF-8 text.");
        return out;
    }
    if (declaredJson || bytes.contains('\0')) {
        out.problem = problem;
        return out;
    }
    out.value = bytes.toStdString();
    return out;
}

nlohmann::ordered_json decodeLenient(const QByteArray& bytes, const QByteArray& contentType) {
    if (bytes.isEmpty()) return nullptr;
    DecodedBody decoded = decode(bytes, contentType);
    if (decoded.problem.isEmpty()) return std::move(decoded.value);
    // Invalid bytes become U+FFFD, so the text is valid UTF-8 wherever it goes.
    return QString::fromUtf8(bytes).toStdString();
}

}  // namespace replyDecoder
