#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The message watch of a screen over its holder's records: a new success text shows on green, then a new error
// text on red, each only when it differs from the previous record's, and after each the holder's texts are
// cleared. The bars join the window's queue, so neither covers the other. A screen that another page covers
// neither shows nor clears: what the page above started is that page's to show, from its own outcome.
//   connect(feed, &Feed::stateChanged, this, [this](auto& before, auto& now) {
//       showStateMessages(this, {before.successMessage, now.successMessage},
//                         {before.errorMessage, now.errorMessage}, [feed] { feed->clearMessages(); });
//   });
struct MessageChange {
    std::optional<QString> previous;
    std::optional<QString> current;
    bool isNew() const { return current && current != previous; }
};

// The order the two texts are looked at in; a screen whose record may carry both keeps its own order.
enum class MessageOrder { successFirst, errorFirst };

void showStateMessages(QWidget* anchor, const MessageChange& success, const MessageChange& error,
                       const std::function<void()>& clear, MessageOrder order = MessageOrder::successFirst);
